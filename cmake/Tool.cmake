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
# CLI11 is header-only: every source that includes it (through Command.h and
# the other headers that name CLI11's types) compiles and optimises much of it
# again. So the sources are compiled in four units (a unity build): those
# that include it in two, the others in two more.
velkora_precompile(velkora-cli <CLI/CLI.hpp>)
foreach(source IN LISTS VELKORA_TOOL_SOURCES)
  file(STRINGS ${source} options REGEX "#include (\"(Catalogue|Command|OptionChecks)\\.h\"|<CLI/CLI\\.hpp>)")
  if(options)
    set(kind options)
  else()
    set(kind plain)
  endif()
  list(LENGTH sources_${kind} count)
  list(APPEND sources_${kind} ${source})
  math(EXPR half "${count} % 2")
  set_property(SOURCE ${source} PROPERTY UNITY_GROUP ${kind}_${half})
endforeach()
set_target_properties(velkora-cli PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)

# In a build tree the program finds the sample data beside itself.
file(CREATE_LINK ${PROJECT_SOURCE_DIR}/data ${PROJECT_BINARY_DIR}/data SYMBOLIC)
