# libvelkora: every source file under src/ belongs to it. The sources are
# compiled once, with hidden visibility, into an object library: the library
# itself exports only what include/velkora/ marks with VELKORA_API, and the
# program and the tests, which also reach internal parts, link the same
# objects as a static archive.
file(GLOB_RECURSE VELKORA_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.cpp)

# Where the installed data lies, seen from the installed library and program.
file(RELATIVE_PATH VELKORA_DATA_FROM_LIB /prefix/${CMAKE_INSTALL_LIBDIR}
     /prefix/${CMAKE_INSTALL_DATADIR}/velkora)
file(RELATIVE_PATH VELKORA_DATA_FROM_BIN /prefix/${CMAKE_INSTALL_BINDIR}
     /prefix/${CMAKE_INSTALL_DATADIR}/velkora)

# What every target built from the library's objects compiles and links with.
function(velkora_use_internals target scope)
  target_compile_features(${target} ${scope} cxx_std_20)
  target_include_directories(${target} ${scope} ${PROJECT_SOURCE_DIR}/include
                             ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} ${scope} ${VELKORA_DEPENDENCY_TARGETS})
endfunction()

add_library(velkora_objects OBJECT ${VELKORA_SOURCES})
velkora_use_internals(velkora_objects PRIVATE)
velkora_precompile(velkora_objects)
# Files per batch of an optimised build (1: each file alone), chosen by the
# time a build from scratch takes on two cores.
set(VELKORA_UNITY_BATCH_SIZE 32 CACHE STRING "Library sources compiled as one unit in optimised builds")
velkora_unity_by_folder(velkora_objects ${VELKORA_UNITY_BATCH_SIZE})
set_target_properties(velkora_objects PROPERTIES
  CXX_EXTENSIONS OFF
  POSITION_INDEPENDENT_CODE ON
  CXX_VISIBILITY_PRESET hidden
  VISIBILITY_INLINES_HIDDEN ON)
target_compile_options(velkora_objects PRIVATE ${VELKORA_WARNINGS})
target_compile_definitions(velkora_objects PRIVATE
  VELKORA_DATA_FROM_LIB="${VELKORA_DATA_FROM_LIB}"
  VELKORA_DATA_FROM_BIN="${VELKORA_DATA_FROM_BIN}")

# The library a host links: shared (libvelkora.so.0) or static, as
# BUILD_SHARED_LIBS says.
add_library(velkora $<TARGET_OBJECTS:velkora_objects>)
add_library(Velkora::velkora ALIAS velkora)
target_compile_features(velkora PUBLIC cxx_std_20)
target_include_directories(velkora PUBLIC
  $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
  $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
target_link_libraries(velkora PRIVATE ${VELKORA_DEPENDENCY_TARGETS})
set_target_properties(velkora PROPERTIES
  VERSION ${PROJECT_VERSION}
  SOVERSION ${PROJECT_VERSION_MAJOR})
# The shared library exports no instance of the standard library's templates.
if(BUILD_SHARED_LIBS)
  set(VELKORA_VERSION_SCRIPT ${PROJECT_SOURCE_DIR}/cmake/libvelkora.map)
  target_link_options(velkora PRIVATE LINKER:--version-script=${VELKORA_VERSION_SCRIPT})
  set_target_properties(velkora PROPERTIES LINK_DEPENDS ${VELKORA_VERSION_SCRIPT})
endif()

# The same objects for the program and the tests, internal parts included.
add_library(velkora_internal STATIC $<TARGET_OBJECTS:velkora_objects>)
velkora_use_internals(velkora_internal PUBLIC)
