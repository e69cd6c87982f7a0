# The game as a web page in the build folder: index.html and page.js (from
# here), quarrapin.js + quarrapin.wasm (the game), and quarrapin.data with its
# loader assets.js, the asset bundle preloaded into the page's file system at
# /assets. The generated assets are a desktop build's
# (QUARRAPIN_HOST_ASSET_DIR); the fonts are the system's DejaVu, which the
# desktop finds in place. The bundle is packed on every build (half a second),
# so an edited level or picture is never left out of it.
set(QUARRAPIN_WEB_FONT_DIR "/usr/share/fonts/truetype/dejavu" CACHE PATH "Where DejaVuSans(-Bold).ttf are")
add_custom_target(web_assets ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QUARRAPIN_ASSET_DIR}/fonts
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${QUARRAPIN_HOST_ASSET_DIR} ${QUARRAPIN_ASSET_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${QUARRAPIN_WEB_FONT_DIR}/DejaVuSans.ttf ${QUARRAPIN_WEB_FONT_DIR}/DejaVuSans-Bold.ttf
          ${QUARRAPIN_ASSET_DIR}/fonts/
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/web/index.html ${CMAKE_CURRENT_SOURCE_DIR}/web/page.js
          ${CMAKE_BINARY_DIR}/
  COMMENT "Gathering the page and its assets")
# The level and animator copies land after the desktop's, so the tree's win.
add_dependencies(data_assets web_assets)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_target(web_bundle ALL
  COMMAND Python3::Interpreter ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py ${CMAKE_BINARY_DIR}/quarrapin.data
          --preload ${QUARRAPIN_ASSET_DIR}@/assets --js-output=${CMAKE_BINARY_DIR}/assets.js >/dev/null
  COMMENT "Packing the page's assets")
add_dependencies(web_bundle data_assets web_assets)

set(web_storage_js ${PROJECT_SOURCE_DIR}/engine/platform/web/web_storage.js)
add_executable(quarrapin_page web_main.cpp page_probe.cpp)
add_dependencies(quarrapin_page web_bundle)
set_target_properties(quarrapin_page PROPERTIES OUTPUT_NAME quarrapin SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR} LINK_DEPENDS ${web_storage_js})
target_include_directories(quarrapin_page PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(quarrapin_page PRIVATE content engine_platform_web quarrapin_warnings nlohmann_json::nlohmann_json)
target_link_options(quarrapin_page PRIVATE
  "--pre-js=${web_storage_js}"
  -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString','FS']"
  # SDL's audio calls emscripten's functions listed there from its inline JavaScript, which the linker does
  # not see (a file: the names begin with "$", which the shell would take).
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_SOURCE_DIR}/web/sdl_library_functions.json")
