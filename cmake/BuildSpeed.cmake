# What keeps a build from scratch short: precompiled standard headers for the
# targets with many sources in unoptimised builds, batches of sources compiled
# as one (a unity build) in optimised ones, and ccache (when present) that may
# reuse them.

# The standard headers most sources include; a target's own precompiled
# header adds to them what its sources share (GoogleTest for the tests).
set(VELKORA_PRECOMPILED_HEADERS
  <algorithm> <array> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem>
  <functional> <map> <memory> <optional> <set> <sstream> <string> <string_view>
  <unordered_map> <vector>)

if(PROJECT_IS_TOP_LEVEL)
  # Reuse compiled objects across checkouts when ccache is present: paths
  # inside the checkout are hashed relative to it, so another clone finds
  # them too; objects built with a precompiled header are reused only when
  # ccache is told that the header's macros and time stamps do not change them.
  find_program(CCACHE_PROGRAM ccache)
  if(CCACHE_PROGRAM)
    set(CMAKE_CXX_COMPILER_LAUNCHER
        env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        ${CCACHE_PROGRAM})
  endif()
endif()

# `target` compiles with the shared precompiled headers and `extra` ones, or
# (REUSE_FROM other) with the precompiled header of another target. Only
# unoptimised builds use them: g++ 12 loses the system-header mark of what
# it reads from a precompiled header, and the optimiser's warnings about the
# standard library's own code, which are otherwise silenced, break the build.
function(velkora_precompile target)
  if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    return()
  endif()
  if(ARGV1 STREQUAL "REUSE_FROM")
    target_precompile_headers(${target} REUSE_FROM ${ARGV2})
  else()
    target_precompile_headers(${target} PRIVATE ${VELKORA_PRECOMPILED_HEADERS} ${ARGN})
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -fpch-preprocess)
  endif()
endfunction()

# Optimised builds compile the sources of `target` in batches of at most
# `size` files of one folder, each batch as one unit, so that the headers
# they share are read and their inline code optimised once per batch. The
# files of one folder are therefore one scope: their own file-scope names
# (anonymous namespaces, statics, using-directives) must not clash. A folder
# is cut into batches of even size. Unoptimised builds compile each file
# alone, so that a change rebuilds little.
function(velkora_unity_by_folder target size)
  if(CMAKE_BUILD_TYPE STREQUAL "Debug")
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    get_filename_component(folder ${source} DIRECTORY)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${folder})
    string(MAKE_C_IDENTIFIER "${folder}" folder)
    list(APPEND folders ${folder})
    if(NOT DEFINED count_${folder})
      set(count_${folder} 0)
      set(index_${folder} 0)
    endif()
    math(EXPR count_${folder} "${count_${folder}} + 1")
  endforeach()
  foreach(source IN LISTS sources)
    list(POP_FRONT folders folder)
    math(EXPR batches "(${count_${folder}} + ${size} - 1) / ${size}")
    math(EXPR batch "${index_${folder}} * ${batches} / ${count_${folder}}")
    math(EXPR index_${folder} "${index_${folder}} + 1")
    set_property(SOURCE ${source} TARGET_DIRECTORY ${target} PROPERTY UNITY_GROUP
                 ${folder}_${batch})
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()
