# `cmake --install BUILD --prefix DIR` (or `make install PREFIX=DIR`): DIR/bin/railstrike and
# DIR/share/railstrike/assets, the folder the binary looks in first (app/AssetFolder.h), so the
# installed runner works from any working folder.
install(TARGETS railstrike RUNTIME DESTINATION bin)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION share/railstrike/assets)
