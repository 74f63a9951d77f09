# The browser build: emscripten, configured with the web prefix's toolchain file
# (tools/web/build-deps.sh writes it; `make web` passes it), which puts the prefix first on the
# find paths and names it in RS_WEB_PREFIX. The libraries come from the prefix; those the prefix
# lacks are left out, and the module that used each builds its stand-in instead (the NATIVE files
# of rs_add_module and the module's web/ folder):
#
#   ICU      device: Region and Culture from a built-in table of the countries the game shows
#   libcurl  net: requests through emscripten's fetch (detail/FetchTransfers.cpp); web addresses
#            told apart without curl's URL parser
#   FFmpeg   video: a decoder that fails to open, so a player reports its error and shows nothing
#   epoxy    backends/sdl: OpenGL ES 3 from emscripten's own headers (WebGL 2)
#   GTest, benchmark, Lua: no tests or benchmarks are built for the browser
if(NOT RS_WEB_PREFIX)
  message(FATAL_ERROR "the browser build needs the web prefix's toolchain: configure with "
                      "-DCMAKE_TOOLCHAIN_FILE=<prefix>/toolchain.cmake (make web does)")
endif()

set(RS_BENCHMARKS OFF CACHE BOOL "" FORCE)
set(RS_HEADER_CHECK OFF CACHE BOOL "" FORCE)

# The code throws and catches: emscripten turns exceptions off unless both compile and link ask.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Its libc++ has coroutines only under std::experimental (platform/routines/Coroutine.h), which
# clang 14 accepts with a warning on every coroutine.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# The header-only libraries are copied into the prefix: their CMake configs would add the host's
# include folder.
foreach(library glm::glm nlohmann_json::nlohmann_json CLI11::CLI11)
  add_library(${library} INTERFACE IMPORTED)
  set_target_properties(${library} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${RS_WEB_PREFIX}/include)
endforeach()

find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(Bullet REQUIRED)
find_package(SQLite3 REQUIRED)
# The prefix holds the static libraries only; the native build's names stand for them.
foreach(library SDL2_image SDL2_ttf SDL2_mixer)
  if(NOT TARGET ${library}::${library})
    add_library(${library}::${library} ALIAS ${library}::${library}-static)
  endif()
endforeach()

set(RS_ICU_LIBS)
set(RS_CURL_LIBS)
set(RS_CURL_INCLUDES)
# Linked here; the native build opens them when first needed.
set(RS_SDL_IMAGE_LIBS SDL2_image::SDL2_image)
set(RS_SDL_MIXER_LIBS SDL2_mixer::SDL2_mixer)
set(RS_GL_LIBS)
set(RS_FFMPEG_INCLUDES)

# SDL2's audio calls JS helpers that emscripten adds only for its own SDL2 port; a program that
# links the prefix's SDL2 names them (a file, since their names start with a dollar sign).
set(RS_WEB_SDL2_LINK_OPTIONS
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/tools/web/probe/sdl2-library-funcs.json)

include(${CMAKE_CURRENT_LIST_DIR}/WebPage.cmake)

# The programs of the browser build: the page (cmake/WebPage.cmake), and railstrike-headless.js,
# the runner for node: the same command line as bin/railstrike, reading and writing the host's
# files where it runs (NODERAWFS), so a trace it writes can be compared with the native runner's
# byte for byte. It compiles its wasm synchronously: emscripten 3.1.6's loader would fetch() the
# file when node has fetch (node 18 and later), which takes no file path.
function(rs_add_web_programs)
  rs_add_web_page()
  add_executable(railstrike-headless ${CMAKE_SOURCE_DIR}/app/Main.cpp)
  target_link_libraries(railstrike-headless PRIVATE rs_app)
  set_target_properties(railstrike-headless PROPERTIES SUFFIX .js)
  target_link_options(railstrike-headless PRIVATE ${RS_WEB_SDL2_LINK_OPTIONS} -sENVIRONMENT=node
    -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1 -sWASM_ASYNC_COMPILATION=0 -sFETCH
    --pre-js ${CMAKE_SOURCE_DIR}/tools/web/headless-pre.js)
  set_property(TARGET railstrike-headless APPEND PROPERTY LINK_DEPENDS
    ${CMAKE_SOURCE_DIR}/tools/web/headless-pre.js)
  # The timing harness of bench/portable, run in node beside its native build (docs/benchmarks.md).
  add_executable(bench_portable ${CMAKE_SOURCE_DIR}/bench/portable/bench_portable.cpp)
  target_link_libraries(bench_portable PRIVATE rs_game)
  target_include_directories(bench_portable PRIVATE ${CMAKE_SOURCE_DIR})
  set_target_properties(bench_portable PROPERTIES SUFFIX .js)
  target_link_options(bench_portable PRIVATE ${RS_WEB_SDL2_LINK_OPTIONS} -sENVIRONMENT=node
    -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1 -sWASM_ASYNC_COMPILATION=0 -sFETCH)
endfunction()
