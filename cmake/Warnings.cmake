# Warnings of Velkora's own code; errors when VELKORA_WERROR is on.
set(VELKORA_WARNINGS -Wall -Wextra)
if(VELKORA_WERROR)
  list(APPEND VELKORA_WARNINGS -Werror)
endif()
# g++ 12 reports false -Wrestrict overlaps inside std::string concatenation
# when optimising (GCC bug 105329); the check stays on for other compilers.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND VELKORA_WARNINGS -Wno-restrict)
endif()
