# One test program per folder under tests/, each run as one test; they link
# the library's objects, internal parts included.
find_package(GTest REQUIRED)

# Tests find the sample data and the program through the environment.
set(VELKORA_TEST_ENVIRONMENT
  "VELKORA_DATA=${PROJECT_SOURCE_DIR}/data;VELKORA_CLI=$<TARGET_FILE:velkora-cli>;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/scripts/lsan.supp:print_suppressions=0")

file(GLOB VELKORA_TEST_DIRS LIST_DIRECTORIES true CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/*)
foreach(dir ${VELKORA_TEST_DIRS})
  if(IS_DIRECTORY ${dir})
    get_filename_component(name ${dir} NAME)
    file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS ${dir}/*.cpp)
    if(test_sources)
      add_executable(test_${name} ${test_sources})
      target_compile_options(test_${name} PRIVATE ${VELKORA_WARNINGS})
      target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
      target_link_libraries(test_${name} PRIVATE velkora_internal GTest::gtest GTest::gtest_main GTest::gmock)
      add_test(NAME ${name} COMMAND test_${name} WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
      set_tests_properties(${name} PROPERTIES ENVIRONMENT "${VELKORA_TEST_ENVIRONMENT}")
    endif()
  endif()
endforeach()

# The DXF tests read every file back with dxflib too, a second reader we did
# not write (beside ezdxf).
pkg_check_modules(DXFLIB REQUIRED IMPORTED_TARGET dxflib)
target_link_libraries(test_PDxf PRIVATE PkgConfig::DXFLIB)

include(${CMAKE_CURRENT_LIST_DIR}/ConsumerTests.cmake)
