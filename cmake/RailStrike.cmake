# Helpers shared by the layer libraries, the tests and the benchmarks.

# Where each platform module's headers are exposed: build/include/<target>/platform/<module> is a
# link to the module's source folder, and only that root is on a module's public include path.
# A file sees the headers of its own module and of the modules it links, and no others, so an
# include of a module further up the layers fails to compile.
set(RS_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/include)

function(rs_expose_folder target folder)
  set(root ${RS_INCLUDE_ROOT}/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# rs_add_module(NAME [BACKEND] [FOLDER folder] [DEPENDS module...] [LIBS lib...]
#               [PRIVATE_LIBS lib...] [PRIVATE_INCLUDES dir...] [NATIVE file...])
# Adds rs_platform_NAME from every .cpp below FOLDER (platform/NAME by default), linking the
# platform modules it stands on (DEPENDS, by module name), the libraries its headers expose
# (LIBS) and those only its sources use (PRIVATE_LIBS, with PRIVATE_INCLUDES for a library
# that comes as bare include folders). The NATIVE files (paths below FOLDER) stand on a library
# the browser build lacks: there the files below FOLDER/web stand in for them, behind the same
# headers, and natively those are left out. A new module is one such call in the top-level
# CMakeLists.txt. rs_platform links every module but the backends (BACKEND), which only the
# programs that choose them link.
function(rs_add_module name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "BACKEND" "FOLDER"
                        "DEPENDS;LIBS;PRIVATE_LIBS;PRIVATE_INCLUDES;NATIVE")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "rs_add_module(${name}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT arg_FOLDER)
    set(arg_FOLDER platform/${name})
  endif()
  set(target rs_platform_${name})
  set(root ${CMAKE_SOURCE_DIR}/${arg_FOLDER})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${root}/*.cpp)
  file(GLOB_RECURSE web_sources CONFIGURE_DEPENDS ${root}/web/*.cpp)
  if(EMSCRIPTEN)
    foreach(file ${arg_NATIVE})
      if(NOT EXISTS ${root}/${file})
        message(FATAL_ERROR "rs_add_module(${name}): no file ${arg_FOLDER}/${file}")
      endif()
      list(REMOVE_ITEM sources ${root}/${file})
    endforeach()
  elseif(web_sources)
    list(REMOVE_ITEM sources ${web_sources})
  endif()
  add_library(${target} STATIC ${sources})
  rs_expose_folder(${target} ${arg_FOLDER})
  target_compile_definitions(${target} PUBLIC RS_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  foreach(dep ${arg_DEPENDS})
    if(NOT TARGET rs_platform_${dep})
      message(FATAL_ERROR "rs_add_module(${name}): module ${dep} must be added before it")
    endif()
    target_link_libraries(${target} PUBLIC rs_platform_${dep})
  endforeach()
  target_link_libraries(${target} PUBLIC ${arg_LIBS} PRIVATE ${arg_PRIVATE_LIBS})
  target_include_directories(${target} SYSTEM PRIVATE ${arg_PRIVATE_INCLUDES})
  set_property(GLOBAL PROPERTY RS_MODULE_PRIVATE_${name} ${arg_PRIVATE_LIBS})
  set_property(GLOBAL PROPERTY RS_MODULE_PRIVATE_INCLUDES_${name} ${arg_PRIVATE_INCLUDES})
  set_property(GLOBAL APPEND PROPERTY RS_PLATFORM_MODULES ${name})
  set_property(GLOBAL PROPERTY RS_MODULE_FOLDER_${name} ${arg_FOLDER})
  if(NOT arg_BACKEND)
    target_link_libraries(rs_platform INTERFACE ${target})
  endif()
endfunction()

# framework/ and game/: one library each, standing on all of platform/. Like a platform module, a
# layer exposes only its own folder (build/include/<target>/<folder>), so a framework file sees
# framework/ and platform/ but not game/ or app/, and a game file does not see app/.
function(rs_add_layer target folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  add_library(${target} STATIC ${sources})
  rs_expose_folder(${target} ${folder})
  target_compile_definitions(${target} PUBLIC RS_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endfunction()

# rs_header_check: every header compiled on its own, in a file of its own, with only the include
# path of the library it belongs to, so a header that leans on what its includer happened to
# include first, or on a module it does not link, fails to build.
function(rs_add_header_check)
  add_custom_target(rs_header_check ALL)
  get_property(modules GLOBAL PROPERTY RS_PLATFORM_MODULES)
  foreach(module ${modules})
    get_property(folder GLOBAL PROPERTY RS_MODULE_FOLDER_${module})
    get_property(private GLOBAL PROPERTY RS_MODULE_PRIVATE_${module})
    get_property(includes GLOBAL PROPERTY RS_MODULE_PRIVATE_INCLUDES_${module})
    rs_check_headers(rs_platform_${module} ${folder} rs_platform_${module} ${private})
    # A module's own detail headers may name what only its sources see.
    if(TARGET rs_platform_${module}_headers)
      target_include_directories(rs_platform_${module}_headers SYSTEM PRIVATE ${includes})
    endif()
  endforeach()
  rs_check_headers(rs_framework framework rs_framework)
  rs_check_headers(rs_game game rs_game)
  rs_check_headers(rs_app app rs_app CLI11::CLI11)
  # Test helpers, each with what its folder's test program links (the library of its folder and
  # those rs_test_links adds); the shared ones stand on core.
  rs_check_headers(rs_tests_support tests/support rs_test_support rs_platform_core)
  file(GLOB test_folders LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR}/tests
       ${CMAKE_SOURCE_DIR}/tests/* ${CMAKE_SOURCE_DIR}/tests/*/* ${CMAKE_SOURCE_DIR}/tests/*/*/*)
  foreach(rel ${test_folders})
    if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/tests/${rel})
      rs_folder_library(${rel}/ library)
      if(library AND TARGET ${library})
        rs_test_target(${rel}/Any program)
        set(libraries rs_test_support ${library})
        if(TARGET ${program})
          get_target_property(libraries ${program} LINK_LIBRARIES)
        elseif(rel STREQUAL "framework")
          # DefaultScene.h, shared by the framework's tests, loads the default stage with the game.
          set(libraries rs_test_support rs_game)
        endif()
        string(REPLACE "/" "_" stem ${rel})
        rs_check_headers(rs_tests_${stem} tests/${rel} ${libraries} GLOB)
      endif()
    endif()
  endforeach()
endfunction()

# rs_check_headers(name folder library... [GLOB]): the headers below `folder` (only those directly
# in it with GLOB), each compiled alone against the given libraries.
function(rs_check_headers name folder)
  set(libraries ${ARGN})
  set(pattern GLOB_RECURSE)
  if("GLOB" IN_LIST libraries)
    list(REMOVE_ITEM libraries GLOB)
    set(pattern GLOB)
  endif()
  file(${pattern} headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
       ${CMAKE_SOURCE_DIR}/${folder}/*.h)
  if(NOT headers)
    return()
  endif()
  set(sources)
  foreach(header ${headers})
    string(REGEX REPLACE "[/.]" "_" stem ${header})
    set(source ${CMAKE_BINARY_DIR}/header_check/${stem}.cpp)
    set(content "#include \"${header}\"\n")
    set(old)
    if(EXISTS ${source})
      file(READ ${source} old)
    endif()
    if(NOT old STREQUAL content)
      file(WRITE ${source} ${content})
    endif()
    list(APPEND sources ${source})
  endforeach()
  add_library(${name}_headers OBJECT ${sources})
  target_link_libraries(${name}_headers PRIVATE ${libraries})
  add_dependencies(rs_header_check ${name}_headers)
endfunction()

# The tests that open a window on a private X server (tests/support/XvfbServer.h), built into
# their folder's window program and labelled "window"; every other test is labelled "unit". CI
# retries a failure of the window tests alone: under LeakSanitizer their exit-time scan can crash
# beside Mesa's renderer threads.
set(RS_WINDOW_TESTS app/WindowedRunnerTest app/DesignerToolsTest docs/ReadmeCommandsTest
    platform/backends/sdl/DesktopWindowTest)
# Every test has a time limit, so a hang fails with the test's name instead of stalling the run:
# several times the slowest test's time on a quiet machine (17 s for a window test, 6 s for any
# other; more than twice that at load 90 on 15 cores), and three times that in the sanitizer
# build, which runs that much slower.
set(RS_TEST_TIMEOUT 60)
set(RS_WINDOW_TEST_TIMEOUT 180)
if(RS_SANITIZE)
  math(EXPR RS_TEST_TIMEOUT "${RS_TEST_TIMEOUT} * 3")
  math(EXPR RS_WINDOW_TEST_TIMEOUT "${RS_WINDOW_TEST_TIMEOUT} * 3")
endif()

# Adds one test program per folder below tests/ from the *Test.cpp files in it, named after the
# folder (tests/platform/ui: test_platform_ui); the window tests of a folder make a second one
# (test_app_window). Linking the static stack once per folder instead of once per file keeps the
# build small. Each program links the library of its folder (tests/platform/ui: rs_platform_ui),
# so a test sees only the headers of the module it tests and those below it; rs_test_links adds
# what the tests of a folder need beyond. CTest names each test by its GoogleTest name.
function(rs_add_unit_tests)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*Test.cpp)
  add_library(rs_test_support STATIC ${CMAKE_SOURCE_DIR}/tests/support/Main.cpp)
  target_link_libraries(rs_test_support PUBLIC GTest::gtest GTest::gmock)
  target_compile_definitions(rs_test_support PUBLIC RS_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  rs_expose_folder(rs_test_support tests)
  set(targets)
  foreach(file ${files})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${file})
    string(REPLACE ".cpp" "" test ${rel})
    rs_test_target(${test} target)
    if(NOT target IN_LIST targets)
      list(APPEND targets ${target})
      set(folder_file_${target} ${rel})
    endif()
    list(APPEND sources_${target} ${file})
  endforeach()
  foreach(target ${targets})
    add_executable(${target} ${sources_${target}})
    target_link_libraries(${target} PRIVATE rs_test_support)
    rs_folder_library(${folder_file_${target}} library)
    if(library)
      target_link_libraries(${target} PRIVATE ${library})
    endif()
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    if(target MATCHES "_window$")
      set(labels window)
      set(timeout ${RS_WINDOW_TEST_TIMEOUT})
    else()
      set(labels unit)
      set(timeout ${RS_TEST_TIMEOUT})
    endif()
    gtest_discover_tests(${target} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "RS_RUNNER=${CMAKE_BINARY_DIR}/bin/railstrike" LABELS ${labels}
                 TIMEOUT ${timeout})
  endforeach()
endfunction()

# rs_test_target(Test out): the program a test file is built into. Test is the file's path below
# tests/ without .cpp (platform/input/CameraTest: test_platform_input; app/WindowedRunnerTest,
# one of RS_WINDOW_TESTS: test_app_window).
function(rs_test_target test out)
  get_filename_component(folder ${test} DIRECTORY)
  if(folder STREQUAL "")
    set(folder tests)
  endif()
  string(REPLACE "/" "_" name ${folder})
  if(test IN_LIST RS_WINDOW_TESTS)
    string(APPEND name _window)
  endif()
  set(${out} test_${name} PARENT_SCOPE)
endfunction()

# The library a test below tests/ links by its folder: platform/backends/sdl/X ->
# rs_platform_backends_sdl, platform/ui/X -> rs_platform_ui, platform/X (the modules together)
# -> rs_platform, framework/ and game/ -> their layer; empty for tests that only run programs.
function(rs_folder_library rel out)
  set(library)
  if(rel MATCHES "^platform/backends/([a-z]+)/")
    set(library rs_platform_backends_${CMAKE_MATCH_1})
  elseif(rel MATCHES "^platform/([a-z]+)/")
    set(library rs_platform_${CMAKE_MATCH_1})
  elseif(rel MATCHES "^platform/[^/]+$")
    set(library rs_platform)
  elseif(rel MATCHES "^framework/")
    set(library rs_framework)
  elseif(rel MATCHES "^(game|docs)/")
    set(library rs_game)
  endif()
  set(${out} ${library} PARENT_SCOPE)
endfunction()

# rs_test_links(Test library...): a test that exercises its module together with others above it
# (a physics component loaded from a scene file) links those too, and so does the rest of its
# folder's program. Test is the path below tests/ without .cpp.
function(rs_test_links test)
  rs_test_target(${test} target)
  target_link_libraries(${target} PRIVATE ${ARGN})
endfunction()
