# The command-line program. It uses internal parts of the library (device
# contexts, the catalogue builder, record files), so it links the library's
# objects itself and needs no libvelkora at run time.
file(GLOB VELKORA_TOOL_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/velkora/*.cpp)
add_executable(velkora-cli ${VELKORA_TOOL_SOURCES})
set_target_properties(velkora-cli PROPERTIES OUTPUT_NAME velkora)
target_compile_options(velkora-cli PRIVATE ${VELKORA_WARNINGS})
target_link_libraries(velkora-cli PRIVATE velkora_internal)
# CLI11 is header-only: every source that adds options compiles much of it
# again, so the sources are compiled in a few batches (a unity build).
velkora_precompile(velkora-cli <CLI/CLI.hpp>)
set_target_properties(velkora-cli PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 10)

# In a build tree the program finds the sample data beside itself.
file(CREATE_LINK ${PROJECT_SOURCE_DIR}/data ${PROJECT_BINARY_DIR}/data SYMBOLIC)
