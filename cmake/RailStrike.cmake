# Helpers shared by the layer libraries, the tests and the benchmarks.

# Folders named after EXCLUDE are left to libraries of their own.
function(rs_add_layer target folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "EXCLUDE")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  foreach(excluded ${arg_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${excluded}/")
  endforeach()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${target} PUBLIC RS_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endfunction()

# Adds one test program per *Test.cpp file, named after its path below tests/.
function(rs_add_unit_tests)
  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*Test.cpp)
  file(GLOB_RECURSE support CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
  add_library(rs_test_support STATIC ${support} ${CMAKE_SOURCE_DIR}/tests/support/Main.cpp)
  target_link_libraries(rs_test_support PUBLIC rs_game GTest::gtest GTest::gmock)
  target_include_directories(rs_test_support PUBLIC ${CMAKE_SOURCE_DIR})
  foreach(file ${tests})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${file})
    string(REPLACE "/" "_" name ${rel})
    string(REPLACE ".cpp" "" name ${name})
    add_executable(test_${name} ${file})
    target_link_libraries(test_${name} PRIVATE rs_test_support)
    set_target_properties(test_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    gtest_discover_tests(test_${name} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
      PROPERTIES ENVIRONMENT "RS_RUNNER=${CMAKE_BINARY_DIR}/bin/railstrike")
  endforeach()
endfunction()
