# The command-line program: a host of the library like any other. It
# compiles with the public headers as its only project include path and
# links the public library, so a tool that reaches an internal header or an
# unexported function does not build.
file(GLOB VELKORA_TOOL_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/velkora/*.cpp)
add_executable(velkora-cli ${VELKORA_TOOL_SOURCES})
file(RELATIVE_PATH VELKORA_LIB_FROM_BIN /prefix/${CMAKE_INSTALL_BINDIR}
     /prefix/${CMAKE_INSTALL_LIBDIR})
set_target_properties(velkora-cli PROPERTIES
  OUTPUT_NAME velkora
  CXX_EXTENSIONS OFF
  INSTALL_RPATH "$ORIGIN/${VELKORA_LIB_FROM_BIN}")
target_compile_options(velkora-cli PRIVATE ${VELKORA_WARNINGS})
target_link_libraries(velkora-cli PRIVATE velkora)
# CLI11 is header-only: every source that adds options compiles much of it
# again, so the sources are compiled in a few batches (a unity build).
velkora_precompile(velkora-cli <CLI/CLI.hpp>)
set_target_properties(velkora-cli PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 10)

# In a build tree the program finds the sample data beside itself.
file(CREATE_LINK ${PROJECT_SOURCE_DIR}/data ${PROJECT_BINARY_DIR}/data SYMBOLIC)
