# The game's own order (docs/architecture.md): feedback on flow, flow on combat, combat on units;
# no folder sees one above it. Run as `cmake -DSOURCE_DIR=... -P GameOrder.cmake`; prints every
# include against the order and fails when there is one.
cmake_minimum_required(VERSION 3.25)

set(sees_not_units combat flow feedback)
set(sees_not_combat flow feedback)
set(sees_not_flow feedback)
set(sees_not_feedback)

set(faults 0)
foreach(module units combat flow feedback)
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/game/${module}/*.h
       ${SOURCE_DIR}/game/${module}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^#include \"game/[^/\"]+/")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
      string(REGEX REPLACE "^game/([^/]+)/.*" "\\1" target "${header}")
      if(target IN_LIST sees_not_${module})
        message("${file}: includes ${header}, which ${module} does not stand on")
        math(EXPR faults "${faults} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) against the game's order")
endif()
