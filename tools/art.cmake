# Sprites: every SVG under assets/art/ is rasterised with rsvg-convert into
# ${QUARRAPIN_ASSET_DIR}/sprites/<same path>.png, and art_manifest writes
# sprites/manifest.json, which tells the renderer each sprite's size, pixels
# per world unit, pivot and frames. Only changed SVGs are rasterised again.

# One world unit is 100 px at the 1280x720 reference; sprites are rasterised
# at this multiple of that (2: 200 px per unit, sharp on phone screens).
set(QUARRAPIN_ART_SCALE 2 CACHE STRING "Rasterisation scale of the SVG art (1x = 100 px per world unit)")

find_program(RSVG_CONVERT rsvg-convert REQUIRED)

# Each rasterised PNG is then written anew by png_repack: the same pixels, unfiltered rows, deflated at zlib's
# best, which decodes three to four times faster than the rasteriser's own PNG (and is smaller).
if(CMAKE_CROSSCOMPILING)
  find_program(QUARRAPIN_ART_MANIFEST art_manifest PATHS ${QUARRAPIN_HOST_TOOLS_DIR} NO_DEFAULT_PATH REQUIRED)
  set(ART_MANIFEST_COMMAND ${QUARRAPIN_ART_MANIFEST})
  set(ART_MANIFEST_DEPENDS ${QUARRAPIN_ART_MANIFEST})
  find_program(QUARRAPIN_PNG_REPACK png_repack PATHS ${QUARRAPIN_HOST_TOOLS_DIR} NO_DEFAULT_PATH REQUIRED)
  set(PNG_REPACK_COMMAND ${QUARRAPIN_PNG_REPACK})
  set(PNG_REPACK_DEPENDS ${QUARRAPIN_PNG_REPACK})
else()
  add_executable(art_manifest ${CMAKE_CURRENT_LIST_DIR}/art_manifest.cpp)
  target_link_libraries(art_manifest PRIVATE quarrapin_warnings)
  set(ART_MANIFEST_COMMAND $<TARGET_FILE:art_manifest>)
  set(ART_MANIFEST_DEPENDS art_manifest)
  find_package(PNG REQUIRED)
  add_executable(png_repack ${CMAKE_CURRENT_LIST_DIR}/png_repack.cpp)
  target_link_libraries(png_repack PRIVATE PNG::PNG quarrapin_warnings)
  set(PNG_REPACK_COMMAND $<TARGET_FILE:png_repack>)
  set(PNG_REPACK_DEPENDS png_repack)
endif()

set(QUARRAPIN_ART_SOURCE_DIR ${PROJECT_SOURCE_DIR}/assets/art)
set(QUARRAPIN_SPRITE_DIR ${QUARRAPIN_ASSET_DIR}/sprites)
file(GLOB_RECURSE ART_SOURCES CONFIGURE_DEPENDS RELATIVE ${QUARRAPIN_ART_SOURCE_DIR} ${QUARRAPIN_ART_SOURCE_DIR}/*.svg)
list(SORT ART_SOURCES)

set(QUARRAPIN_ART_PNGS)
foreach(relative ${ART_SOURCES})
  string(REGEX REPLACE "\\.svg$" ".png" png_relative ${relative})
  set(svg ${QUARRAPIN_ART_SOURCE_DIR}/${relative})
  set(png ${QUARRAPIN_SPRITE_DIR}/${png_relative})
  get_filename_component(png_dir ${png} DIRECTORY)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${png_dir}
    COMMAND ${RSVG_CONVERT} --zoom ${QUARRAPIN_ART_SCALE} --output ${png} ${svg}
    COMMAND ${PNG_REPACK_COMMAND} ${png}
    DEPENDS ${svg} ${PNG_REPACK_DEPENDS}
    COMMENT "Rasterising sprites/${png_relative}"
    VERBATIM)
  list(APPEND QUARRAPIN_ART_PNGS ${png})
  # A picture the size of the whole 1280 x 720 reference screen (backgrounds, the map's pages) is also
  # rasterised at 1x, as <name>@1x.png: a screen of that size decodes that one, a quarter of the pixels.
  file(READ ${svg} svg_head LIMIT 1024)
  if(QUARRAPIN_ART_SCALE GREATER 1 AND svg_head MATCHES "<svg[^>]* width=\"([0-9]+)\"[^>]* height=\"([0-9]+)\"")
    if(CMAKE_MATCH_1 GREATER_EQUAL 1280 AND CMAKE_MATCH_2 GREATER_EQUAL 720)
      string(REGEX REPLACE "\\.png$" "@1x.png" png_1x ${png})
      add_custom_command(
        OUTPUT ${png_1x}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${png_dir}
        COMMAND ${RSVG_CONVERT} --zoom 1 --output ${png_1x} ${svg}
        COMMAND ${PNG_REPACK_COMMAND} ${png_1x}
        DEPENDS ${svg} ${PNG_REPACK_DEPENDS}
        COMMENT "Rasterising sprites/${png_relative} at 1x"
        VERBATIM)
      list(APPEND QUARRAPIN_ART_PNGS ${png_1x})
    endif()
  endif()
endforeach()

# The manifest reads every SVG's root element and every PNG's header; writing
# it also writes the contact sheet's SVG (one picture of all sprites).
set(QUARRAPIN_SPRITE_MANIFEST ${QUARRAPIN_SPRITE_DIR}/manifest.json)
set(ART_CONTACT_SHEET_SVG ${CMAKE_BINARY_DIR}/art_contact_sheet.svg)
set(ART_SOURCE_FILES ${ART_SOURCES})
list(TRANSFORM ART_SOURCE_FILES PREPEND ${QUARRAPIN_ART_SOURCE_DIR}/)
add_custom_command(
  OUTPUT ${QUARRAPIN_SPRITE_MANIFEST} ${ART_CONTACT_SHEET_SVG}
  COMMAND ${ART_MANIFEST_COMMAND} --scale ${QUARRAPIN_ART_SCALE} --source-dir ${QUARRAPIN_ART_SOURCE_DIR}
          --sprite-dir ${QUARRAPIN_SPRITE_DIR} --out ${QUARRAPIN_SPRITE_MANIFEST}
          --contact-sheet ${ART_CONTACT_SHEET_SVG} ${ART_SOURCES}
  DEPENDS ${QUARRAPIN_ART_PNGS} ${ART_SOURCE_FILES} ${ART_MANIFEST_DEPENDS}
  COMMENT "Writing sprites/manifest.json"
  VERBATIM)
set(QUARRAPIN_ART_OUTPUTS ${QUARRAPIN_ART_PNGS} ${QUARRAPIN_SPRITE_MANIFEST})

# `cmake --build <dir> --target art_contact_sheet` renders <dir>/art_contact_sheet.png.
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/art_contact_sheet.png
  COMMAND ${RSVG_CONVERT} --output ${CMAKE_BINARY_DIR}/art_contact_sheet.png ${ART_CONTACT_SHEET_SVG}
  DEPENDS ${ART_CONTACT_SHEET_SVG} ${QUARRAPIN_ART_PNGS}
  COMMENT "Rendering art_contact_sheet.png"
  VERBATIM)
add_custom_target(art_contact_sheet DEPENDS ${CMAKE_BINARY_DIR}/art_contact_sheet.png)

# A sprite with broken settings must stop the manifest tool with the file and the fault.
if(NOT CMAKE_CROSSCOMPILING AND (NOT DEFINED BUILD_TESTING OR BUILD_TESTING))
  enable_testing()
  set(bad_sprite_dir ${CMAKE_CURRENT_LIST_DIR}/testdata/bad_sprites)
  file(GLOB_RECURSE ART_BAD_SPRITES RELATIVE ${bad_sprite_dir} ${bad_sprite_dir}/*.svg)
  foreach(bad ${ART_BAD_SPRITES})
    string(MAKE_C_IDENTIFIER ${bad} name)
    add_test(NAME art_manifest.rejects.${name}
             COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:art_manifest> -DSOURCE_DIR=${bad_sprite_dir} -DSPRITE=${bad}
                     -DOUT=${CMAKE_CURRENT_BINARY_DIR}/bad_sprite_${name}.json
                     -P ${CMAKE_CURRENT_LIST_DIR}/testdata/expect_sprite_error.cmake)
  endforeach()
endif()
