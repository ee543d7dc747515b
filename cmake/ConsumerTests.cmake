# Checks of the library as a host sees it.

# Every public header compiles alone, with no include path but the public one.
file(GLOB VELKORA_PUBLIC_HEADERS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/include/velkora/*.h)
set(header_checks)
foreach(header ${VELKORA_PUBLIC_HEADERS})
  get_filename_component(name ${header} NAME_WE)
  set(check ${PROJECT_BINARY_DIR}/header-check/${name}.cpp)
  file(CONFIGURE OUTPUT ${check} CONTENT "#include \"velkora/${name}.h\"\n")
  list(APPEND header_checks ${check})
endforeach()
add_library(velkora_header_check OBJECT ${header_checks})
target_compile_features(velkora_header_check PRIVATE cxx_std_20)
target_compile_options(velkora_header_check PRIVATE ${VELKORA_WARNINGS})
target_include_directories(velkora_header_check PRIVATE ${PROJECT_SOURCE_DIR}/include
                           ${PROJECT_BINARY_DIR}/include)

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
add_library(velkora_internal_header_check OBJECT ${internal_checks})
target_compile_options(velkora_internal_header_check PRIVATE ${VELKORA_WARNINGS})
target_link_libraries(velkora_internal_header_check PRIVATE velkora_internal)

# A host builds the example against the source tree (add_subdirectory, static
# library) and against an installed package (find_package and pkg-config).
add_test(NAME consumers
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/test-consumers ${PROJECT_SOURCE_DIR}
          ${PROJECT_BINARY_DIR}/consumers)
set_tests_properties(consumers PROPERTIES TIMEOUT 1800 ENVIRONMENT "VELKORA_DATA=")

# The shared library exports the public interface and nothing else.
if(BUILD_SHARED_LIBS)
  add_test(NAME exported-symbols
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-exports $<TARGET_FILE:velkora>
            ${PROJECT_SOURCE_DIR}/include/velkora)
endif()
