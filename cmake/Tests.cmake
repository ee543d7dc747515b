# One test program per folder under tests/, each run as one test; they link
# the library's objects, internal parts included.
find_package(GTest REQUIRED)

# Tests find the sample data and the program through the environment, and
# log into the build tree rather than the user's state folder.
set(VELKORA_TEST_ENVIRONMENT
  "VELKORA_DATA=${PROJECT_SOURCE_DIR}/data;VELKORA_CLI=$<TARGET_FILE:velkora-cli>;XDG_STATE_HOME=${PROJECT_BINARY_DIR}/state;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/scripts/lsan.supp:print_suppressions=0")

# Each program compiles its sources in batches of a few files (a unity
# build: the headers they share are read once a batch) with GoogleTest and
# the standard headers precompiled once for all of them. Test files keep
# their helpers in anonymous namespaces, which g++ flags as "subobject
# linkage" once a file is included into a batch: that warning is off here.
# A test program runs as two tests, each with half of its cases (GoogleTest's
# shards): the suite then spreads over more processes, which spend much of
# their time waiting on files and child processes.
set(VELKORA_TEST_SHARDS 2)
function(velkora_add_sharded_test name program)
  math(EXPR last "${VELKORA_TEST_SHARDS} - 1")
  foreach(shard RANGE ${last})
    add_test(NAME ${name}.${shard} COMMAND ${program} WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
    set_tests_properties(${name}.${shard} PROPERTIES ENVIRONMENT
      "${VELKORA_TEST_ENVIRONMENT};GTEST_TOTAL_SHARDS=${VELKORA_TEST_SHARDS};GTEST_SHARD_INDEX=${shard}")
  endforeach()
endfunction()

set(VELKORA_TEST_PCH_FROM)
file(GLOB VELKORA_TEST_DIRS LIST_DIRECTORIES true CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/*)
foreach(dir ${VELKORA_TEST_DIRS})
  if(IS_DIRECTORY ${dir})
    get_filename_component(name ${dir} NAME)
    file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    if(test_sources)
      add_executable(test_${name} ${test_sources})
      target_compile_options(test_${name} PRIVATE ${VELKORA_WARNINGS} -Wno-subobject-linkage)
      target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
      target_link_libraries(test_${name} PRIVATE velkora_internal GTest::gtest GTest::gtest_main GTest::gmock)
      set_target_properties(test_${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
      if(VELKORA_TEST_PCH_FROM)
        velkora_precompile(test_${name} REUSE_FROM ${VELKORA_TEST_PCH_FROM})
      else()
        velkora_precompile(test_${name} <gtest/gtest.h> <gmock/gmock.h>)
        set(VELKORA_TEST_PCH_FROM test_${name})
      endif()
      velkora_add_sharded_test(${name} test_${name})
    endif()
  endif()
endforeach()

# The folders keep the layers of docs/layers.txt; the checker itself is
# tested on small trees of its own.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME layers COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/check-layers
                             ${PROJECT_SOURCE_DIR})
add_test(NAME layers-checker COMMAND Python3::Interpreter
                                     ${PROJECT_SOURCE_DIR}/scripts/tests/check_layers_test.py)

# The DXF tests read every file back with dxflib too, a second reader we did
# not write (beside ezdxf).
pkg_check_modules(DXFLIB REQUIRED IMPORTED_TARGET dxflib)
target_link_libraries(test_PDxf PRIVATE PkgConfig::DXFLIB)

include(${CMAKE_CURRENT_LIST_DIR}/ConsumerTests.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/PythonTests.cmake)
