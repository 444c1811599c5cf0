# Use ccache when it is installed. Precompiled headers need the sloppiness below to be cached. The
# cache stays in ccache's own folder outside the source tree, and paths below the source tree are
# hashed relative to it, so a fresh clone in another folder on the same machine reuses it.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(TERMINAL_CCACHE_LAUNCHER
      ${CMAKE_COMMAND} -E env
      "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
      "CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}" CCACHE_NOHASHDIR=true
      ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${TERMINAL_CCACHE_LAUNCHER})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${TERMINAL_CCACHE_LAUNCHER})
endif()
