# Benchmarks, each paired with a peer measured in the same run (bench/peers.txt).
find_package(benchmark REQUIRED)
file(GLOB VELKORA_BENCH_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/bench/*.cpp)
add_executable(velkora-bench ${VELKORA_BENCH_SOURCES})
target_compile_options(velkora-bench PRIVATE ${VELKORA_WARNINGS})
velkora_precompile(velkora-bench)
# HarfBuzz's subsetter is the peer of ours in the font subsetting benchmark.
pkg_check_modules(HARFBUZZ_SUBSET REQUIRED IMPORTED_TARGET harfbuzz-subset)
target_link_libraries(velkora-bench PRIVATE velkora_internal benchmark::benchmark
  benchmark::benchmark_main PkgConfig::HARFBUZZ_SUBSET)
# The Python benchmark runs the package of this tree.
target_compile_definitions(velkora-bench PRIVATE
  VELKORA_PYTHON_PATH="${PROJECT_BINARY_DIR}/python")
if(TARGET velkora-python)
  add_dependencies(velkora-bench velkora-python)
endif()
