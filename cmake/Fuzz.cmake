# Fuzz targets, one per reader of outside data (fuzz/<Name>Fuzz.cpp), each
# with its corpus in fuzz/corpus/<Name>. With VELKORA_BUILD_FUZZ they are
# libFuzzer programs (target fuzz-targets); otherwise they are linked
# together with a replay driver into one program, and the suite runs it once
# over each target's corpus.
file(GLOB VELKORA_FUZZ_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/fuzz/*Fuzz.cpp)

# The program's readers of project sources and duties (the subjects of the
# ProjectSource and Duty targets), compiled once for every fuzz program.
add_library(velkora_fuzz_tool OBJECT ${PROJECT_SOURCE_DIR}/tools/velkora/DemoProject.cpp
  ${PROJECT_SOURCE_DIR}/tools/velkora/DutyOptions.cpp
  ${PROJECT_SOURCE_DIR}/tools/velkora/NumberFormat.cpp)
target_compile_options(velkora_fuzz_tool PRIVATE ${VELKORA_WARNINGS})
target_include_directories(velkora_fuzz_tool PUBLIC ${PROJECT_SOURCE_DIR}/tools/velkora)
target_link_libraries(velkora_fuzz_tool PUBLIC velkora_internal)

function(velkora_fuzz_program target)
  target_compile_options(${target} PRIVATE ${VELKORA_WARNINGS})
  target_compile_definitions(${target} PRIVATE VELKORA_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
  target_link_libraries(${target} PRIVATE velkora_fuzz_tool velkora_internal)
endfunction()

if(VELKORA_BUILD_FUZZ)
  set(VELKORA_FUZZERS)
  foreach(source ${VELKORA_FUZZ_SOURCES})
    get_filename_component(name ${source} NAME_WE)
    string(REGEX REPLACE "Fuzz$" "" name ${name})
    add_executable(fuzz_${name} ${source})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    velkora_fuzz_program(fuzz_${name})
    list(APPEND VELKORA_FUZZERS fuzz_${name})
  endforeach()
  add_custom_target(fuzz-targets DEPENDS ${VELKORA_FUZZERS})
else()
  add_executable(fuzz_replay ${VELKORA_FUZZ_SOURCES} ${PROJECT_SOURCE_DIR}/fuzz/ReplayMain.cpp)
  target_compile_definitions(fuzz_replay PRIVATE VELKORA_FUZZ_REPLAY)
  velkora_fuzz_program(fuzz_replay)
  foreach(source ${VELKORA_FUZZ_SOURCES})
    get_filename_component(name ${source} NAME_WE)
    string(REGEX REPLACE "Fuzz$" "" name ${name})
    add_test(NAME fuzz_${name}
      COMMAND fuzz_replay ${name} ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
    set_tests_properties(fuzz_${name} PROPERTIES ENVIRONMENT "${VELKORA_TEST_ENVIRONMENT}")
  endforeach()
endif()
