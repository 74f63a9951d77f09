# The framework's own order (docs/architecture.md): ui and houseads stand on services and neither
# sees the other; services sees neither, but for the three services that reach CommonUI.
# Run as `cmake -DSOURCE_DIR=... -P FrameworkOrder.cmake`; prints every include against the
# order and fails when there is one.
cmake_minimum_required(VERSION 3.25)

set(allowed
    "framework/services/DeviceManager.cpp -> framework/ui/CommonUI.h"
    "framework/services/GameManager.cpp -> framework/ui/CommonUI.h"
    "framework/services/PublishManager.cpp -> framework/ui/CommonUI.h")
set(sees_not_services ui houseads)
set(sees_not_ui houseads)
set(sees_not_houseads ui)

set(faults 0)
foreach(module services ui houseads)
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/framework/${module}/*.h
       ${SOURCE_DIR}/framework/${module}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^#include \"framework/")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
      string(REGEX REPLACE "^framework/([^/]+)/.*" "\\1" target "${header}")
      if(target IN_LIST sees_not_${module} AND NOT "${file} -> ${header}" IN_LIST allowed)
        message("${file}: includes ${header}, which ${module} does not stand on")
        math(EXPR faults "${faults} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) against the framework's order")
endif()
