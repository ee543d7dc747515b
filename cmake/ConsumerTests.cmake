# Checks of the library as a host sees it.

# Every public header compiles alone, with no include path but the public one.
# The checks need no object code, so they are compiled without the
# sanitizers' instrumentation and without debugging information. They are
# built by the target check-headers (or one by one: scripts/check-headers),
# not with everything else.
set(VELKORA_HEADER_CHECK_OPTIONS -fno-sanitize=all -g0)
file(GLOB VELKORA_PUBLIC_HEADERS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/include/velkora/*.h)
set(header_checks)
foreach(header ${VELKORA_PUBLIC_HEADERS})
  get_filename_component(name ${header} NAME_WE)
  set(check ${PROJECT_BINARY_DIR}/header-check/${name}.cpp)
  file(CONFIGURE OUTPUT ${check} CONTENT "#include \"velkora/${name}.h\"\n")
  list(APPEND header_checks ${check})
endforeach()
add_library(velkora_header_check OBJECT EXCLUDE_FROM_ALL ${header_checks})
target_compile_features(velkora_header_check PRIVATE cxx_std_20)
target_compile_options(velkora_header_check PRIVATE ${VELKORA_WARNINGS} ${VELKORA_HEADER_CHECK_OPTIONS})
target_include_directories(velkora_header_check PRIVATE ${PROJECT_SOURCE_DIR}/include)

# Every internal header compiles alone too, with the library's include paths.
file(GLOB_RECURSE VELKORA_INTERNAL_HEADERS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.h
     ${PROJECT_SOURCE_DIR}/tools/*.h)
set(internal_checks)
foreach(header ${VELKORA_INTERNAL_HEADERS})
  file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${header})
  set(check ${PROJECT_BINARY_DIR}/header-check/${name}.cpp)
  file(CONFIGURE OUTPUT ${check} CONTENT "#include \"${header}\"\n")
  list(APPEND internal_checks ${check})
endforeach()
add_library(velkora_internal_header_check OBJECT EXCLUDE_FROM_ALL ${internal_checks})
target_compile_options(velkora_internal_header_check PRIVATE ${VELKORA_WARNINGS} ${VELKORA_HEADER_CHECK_OPTIONS})
target_link_libraries(velkora_internal_header_check PRIVATE velkora_internal)
add_custom_target(check-headers DEPENDS velkora_header_check velkora_internal_header_check)

# A host builds the example against an installed package (find_package and
# pkg-config), installed from the optimised build that `make test` makes
# beside this one (VELKORA_RELEASE_DIR). The build through add_subdirectory,
# a whole static build of its own, is `make check-install`.
set(VELKORA_RELEASE_DIR "" CACHE PATH "An optimised build tree of this source, installed by the consumer test")
if(VELKORA_RELEASE_DIR)
  add_test(NAME consumers
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/test-consumers ${PROJECT_SOURCE_DIR}
            ${PROJECT_BINARY_DIR}/consumers ${VELKORA_RELEASE_DIR})
  set_tests_properties(consumers PROPERTIES TIMEOUT 600
    ENVIRONMENT "VELKORA_DATA=;XDG_STATE_HOME=${PROJECT_BINARY_DIR}/state")
endif()

# The shared library exports the public interface and nothing else, and every
# public declaration a host links against is exported. The check itself is
# tried on a fixture library that holds one fault of each kind.
if(BUILD_SHARED_LIBS)
  add_test(NAME exported-symbols
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-exports $<TARGET_FILE:velkora>
            ${PROJECT_SOURCE_DIR}/include/velkora)
  add_library(velkora_export_fixture SHARED ${PROJECT_SOURCE_DIR}/tests/exports/Fixture.cpp)
  target_compile_features(velkora_export_fixture PRIVATE cxx_std_20)
  target_include_directories(velkora_export_fixture PRIVATE ${PROJECT_SOURCE_DIR}/tests/exports)
  set_target_properties(velkora_export_fixture PROPERTIES
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  add_test(NAME exported-symbols-check
    COMMAND ${PROJECT_SOURCE_DIR}/tests/exports/check-fixture
            ${PROJECT_SOURCE_DIR}/scripts/check-exports $<TARGET_FILE:velkora_export_fixture>
            ${PROJECT_SOURCE_DIR}/tests/exports/fixture)
endif()
