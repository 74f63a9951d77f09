# The browser page, for the browser build: bin/railstrike.html with its .js, .wasm and .data
# (the assets and the fonts, preloaded), the shell, the IndexedDB mount and the browser host
# (platform/backends/web), and beside them the web app's manifest, icons and service worker.
# `make run-web` serves the folder.
function(rs_add_web_page)
  set(web ${CMAKE_SOURCE_DIR}/platform/backends/web)
  rs_add_module(backends_web BACKEND FOLDER platform/backends/web DEPENDS backends_sdl storage)
  add_executable(railstrike ${CMAKE_SOURCE_DIR}/app/web/PageMain.cpp)
  target_link_libraries(railstrike PRIVATE rs_app rs_platform_backends_web)
  set_target_properties(railstrike PROPERTIES SUFFIX .html)
  set(fonts /usr/share/fonts/truetype/dejavu)
  target_link_options(railstrike PRIVATE ${RS_WEB_SDL2_LINK_OPTIONS}
    -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1
    -sFETCH=1 -sFETCH_SUPPORT_INDEXEDDB=0 -lidbfs.js -sMINIFY_HTML=0 --shell-file ${web}/shell.html
    --pre-js ${web}/storage.pre.js
    # Each pair whole: CMake would drop a repeated --preload-file.
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${fonts}/DejaVuSans.ttf@${fonts}/DejaVuSans.ttf"
    "SHELL:--preload-file ${fonts}/DejaVuSans-Bold.ttf@${fonts}/DejaVuSans-Bold.ttf")
  set_property(TARGET railstrike APPEND PROPERTY LINK_DEPENDS ${web}/shell.html
    ${web}/storage.pre.js)
  set(bin ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
  add_custom_command(OUTPUT ${bin}/icon-192.png ${bin}/icon-512.png
    COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/web/make-icons.py ${CMAKE_SOURCE_DIR}/assets/ui/emblem.png
      ${bin} 192 512
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/web/make-icons.py ${CMAKE_SOURCE_DIR}/assets/ui/emblem.png
    VERBATIM)
  add_custom_command(OUTPUT ${bin}/manifest.webmanifest ${bin}/service-worker.js
    COMMAND ${CMAKE_COMMAND} -E copy ${web}/manifest.webmanifest ${web}/service-worker.js ${bin}
    DEPENDS ${web}/manifest.webmanifest ${web}/service-worker.js VERBATIM)
  add_custom_target(railstrike-page-files ALL DEPENDS ${bin}/icon-192.png ${bin}/icon-512.png
    ${bin}/manifest.webmanifest ${bin}/service-worker.js)
endfunction()
