# The Python package velkora: the extension module velkora._velkora
# (pybind11, over the public interface and the public library target only)
# and the package's Python files, laid out as a package in the build tree
# (PYTHONPATH=<build>/python) and installed into the prefix's Python folder
# in Debian's layout (lib/python3/dist-packages/velkora).
#
# Debian's pybind11 targets the system interpreter /usr/bin/python3, which
# is asked for by name: a pyenv python first on PATH would be another ABI.
# An extension built with the sanitizers cannot be loaded into an
# uninstrumented interpreter, so the sanitized tree has no module; its tests
# load the one of the optimised tree (cmake/PythonTests.cmake).
set(VELKORA_PYTHON_EXECUTABLE /usr/bin/python3 CACHE FILEPATH "The interpreter the package is built for")
set(Python3_EXECUTABLE ${VELKORA_PYTHON_EXECUTABLE})
# AUTO builds the package whenever Python and pybind11 are found, decided
# anew at each configure (a tree configured before they were installed
# builds it once they are); ON requires them, OFF leaves the package out.
set(VELKORA_PYTHON AUTO CACHE STRING "Build the Python package velkora (pybind11): AUTO, ON or OFF")
if(VELKORA_PYTHON STREQUAL "AUTO")
  find_package(Python3 COMPONENTS Interpreter Development.Module QUIET)
  find_package(pybind11 CONFIG QUIET)
  if(NOT Python3_FOUND OR NOT pybind11_FOUND OR VELKORA_SANITIZE OR VELKORA_BUILD_FUZZ)
    return()
  endif()
elseif(NOT VELKORA_PYTHON)
  return()
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter Development.Module)
find_package(pybind11 CONFIG REQUIRED)

set(VELKORA_PYTHON_PACKAGE ${PROJECT_BINARY_DIR}/python/velkora)
set(VELKORA_PYTHON_INSTALL_DIR lib/python3/dist-packages/velkora
    CACHE STRING "Where cmake --install puts the package, relative to the prefix")

file(GLOB VELKORA_PYTHON_BINDINGS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/python/bindings/*.cpp)
pybind11_add_module(velkora-python MODULE ${VELKORA_PYTHON_BINDINGS})
target_link_libraries(velkora-python PRIVATE velkora)
target_compile_options(velkora-python PRIVATE ${VELKORA_WARNINGS})
# Installed beside the library: lib/python3/dist-packages/velkora -> lib.
file(RELATIVE_PATH VELKORA_PYTHON_TO_LIB /prefix/${VELKORA_PYTHON_INSTALL_DIR}
     /prefix/${CMAKE_INSTALL_LIBDIR})
set_target_properties(velkora-python PROPERTIES
  OUTPUT_NAME _velkora
  LIBRARY_OUTPUT_DIRECTORY ${VELKORA_PYTHON_PACKAGE}
  INSTALL_RPATH "$ORIGIN/${VELKORA_PYTHON_TO_LIB}")

# The package's Python files, copied beside the module when they change.
file(GLOB VELKORA_PYTHON_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/python/velkora/*)
set(copied)
foreach(file ${VELKORA_PYTHON_FILES})
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${VELKORA_PYTHON_PACKAGE}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${file} ${VELKORA_PYTHON_PACKAGE}/${name}
    DEPENDS ${file})
  list(APPEND copied ${VELKORA_PYTHON_PACKAGE}/${name})
endforeach()
add_custom_target(velkora-python-files DEPENDS ${copied})
add_dependencies(velkora-python velkora-python-files)

if(VELKORA_INSTALL)
  add_dependencies(installable velkora-python)
  install(TARGETS velkora-python LIBRARY DESTINATION ${VELKORA_PYTHON_INSTALL_DIR})
  install(FILES ${VELKORA_PYTHON_FILES} DESTINATION ${VELKORA_PYTHON_INSTALL_DIR})
endif()
