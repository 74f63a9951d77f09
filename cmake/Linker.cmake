# Linker: lld where it is installed (tools/setup.sh installs it). It links a test program in less
# than half the time ld.bfd takes; the browser build keeps emscripten's own linker.
option(RS_LLD "Link with lld when it is installed" ON)
find_program(RS_LLD_PROGRAM ld.lld)
if(RS_LLD AND RS_LLD_PROGRAM AND NOT EMSCRIPTEN)
  add_link_options(-fuse-ld=lld)
endif()
