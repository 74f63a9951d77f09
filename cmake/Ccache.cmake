# Compiler cache: every compile goes through ccache when it is installed, unless a launcher was
# chosen on the command line. tools/setup.sh installs it; .ci/run points it at a cache folder.
option(RS_CCACHE "Compile through ccache when it is installed" ON)
find_program(RS_CCACHE_PROGRAM ccache)
if(RS_CCACHE AND RS_CCACHE_PROGRAM)
  foreach(lang C CXX)
    if(NOT CMAKE_${lang}_COMPILER_LAUNCHER)
      set(CMAKE_${lang}_COMPILER_LAUNCHER ${RS_CCACHE_PROGRAM})
    endif()
  endforeach()
endif()
