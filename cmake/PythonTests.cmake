# The Python package's tests (tests/python, pytest under the system
# interpreter) load the module of the optimised tree VELKORA_RELEASE_DIR,
# which `make test` builds (its target installable) before ctest runs: an
# extension built with AddressSanitizer cannot be loaded into the
# uninstrumented interpreter (the sanitizer's runtime must come first in a
# process), and preloading libasan into python would report the
# interpreter's own allocations instead of ours. Each test file is a test
# of its own, so that they run beside the others; they leave no byte code
# or cache in the source tree.
if(NOT VELKORA_RELEASE_DIR)
  return()
endif()
file(GLOB VELKORA_PYTHON_TESTS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/python/test_*.py)
foreach(file ${VELKORA_PYTHON_TESTS})
  get_filename_component(name ${file} NAME_WE)
  add_test(NAME python.${name}
    COMMAND ${VELKORA_PYTHON_EXECUTABLE} -m pytest -q -p no:cacheprovider ${file}
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
  set_tests_properties(python.${name} PROPERTIES ENVIRONMENT
    "${VELKORA_TEST_ENVIRONMENT};PYTHONPATH=${VELKORA_RELEASE_DIR}/python;PYTHONDONTWRITEBYTECODE=1")
endforeach()
