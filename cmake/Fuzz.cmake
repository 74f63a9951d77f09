# libFuzzer targets (clang only): `make fuzz` builds them with ASan+UBSan and runs each for a
# bounded time. Every library is instrumented for coverage, so the tests of the same build run
# instrumented too (the sanitizer runtime takes the coverage calls); only the targets link
# libFuzzer's main.
option(RS_FUZZ "Build the libFuzzer targets in fuzz/ (clang)" OFF)
if(RS_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "RS_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  # clang 14 cannot emit UBSan's function-type check together with coverage counters in
  # coroutines ("Cannot represent a difference across sections"); every other check stays.
  add_compile_options(-fsanitize=fuzzer-no-link -fno-sanitize=function)
endif()

# One program per fuzz/*.cpp, named fuzz_ and the file's name, linking `libraries`.
function(rs_add_fuzz_targets)
  file(GLOB targets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*.cpp)
  foreach(file ${targets})
    get_filename_component(name ${file} NAME_WE)
    add_executable(fuzz_${name} ${file})
    target_link_libraries(fuzz_${name} PRIVATE ${ARGN})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  endforeach()
endfunction()
