# Sound effects and music: every recipe in assets/sound/*.txt becomes
# ${QUARRAPIN_ASSET_DIR}/sound/<recipe name>.wav, made by our own synthesiser.
# A recipe is rebuilt when it or the synthesiser changes.

if(CMAKE_CROSSCOMPILING)
  # The synthesiser runs on the build machine: a cross build takes it from a
  # host build of the project (-DQUARRAPIN_HOST_TOOLS_DIR=<host build>/tools).
  find_program(QUARRAPIN_SOUND_SYNTH sound_synth PATHS ${QUARRAPIN_HOST_TOOLS_DIR} NO_DEFAULT_PATH REQUIRED)
  set(SOUND_SYNTH_COMMAND ${QUARRAPIN_SOUND_SYNTH})
  set(SOUND_SYNTH_DEPENDS ${QUARRAPIN_SOUND_SYNTH})
else()
  add_executable(sound_synth ${CMAKE_CURRENT_LIST_DIR}/sound_synth.cpp)
  target_link_libraries(sound_synth PRIVATE quarrapin_warnings)
  # Music is a few million samples; keep the tool quick in debug builds too.
  target_compile_options(sound_synth PRIVATE -O2)
  set(SOUND_SYNTH_COMMAND $<TARGET_FILE:sound_synth>)
  set(SOUND_SYNTH_DEPENDS sound_synth)
endif()

set(QUARRAPIN_SOUND_SOURCE_DIR ${PROJECT_SOURCE_DIR}/assets/sound)
file(GLOB SOUND_RECIPES CONFIGURE_DEPENDS ${QUARRAPIN_SOUND_SOURCE_DIR}/*.txt)

set(QUARRAPIN_SOUND_OUTPUTS)
foreach(recipe ${SOUND_RECIPES})
  get_filename_component(name ${recipe} NAME_WE)
  set(wav ${QUARRAPIN_ASSET_DIR}/sound/${name}.wav)
  add_custom_command(
    OUTPUT ${wav}
    COMMAND ${SOUND_SYNTH_COMMAND} ${recipe} ${wav}
    DEPENDS ${recipe} ${SOUND_SYNTH_DEPENDS}
    COMMENT "Synthesising sound/${name}.wav"
    VERBATIM)
  list(APPEND QUARRAPIN_SOUND_OUTPUTS ${wav})
endforeach()

# A recipe with a fault must stop the tool with the file and line of the fault.
# This folder is added before the top level turns testing on, so it turns it
# on for itself (unless the build asks for no tests).
if(NOT CMAKE_CROSSCOMPILING AND (NOT DEFINED BUILD_TESTING OR BUILD_TESTING))
  enable_testing()
  file(GLOB SOUND_BAD_RECIPES ${CMAKE_CURRENT_LIST_DIR}/testdata/bad_recipes/*.txt)
  foreach(bad ${SOUND_BAD_RECIPES})
    get_filename_component(name ${bad} NAME_WE)
    add_test(NAME sound_synth.rejects.${name}
             COMMAND ${CMAKE_COMMAND} -DTOOL=$<TARGET_FILE:sound_synth> -DRECIPE=${bad}
                     -DOUT=${CMAKE_CURRENT_BINARY_DIR}/bad_recipe_${name}.wav
                     -P ${CMAKE_CURRENT_LIST_DIR}/testdata/expect_recipe_error.cmake)
  endforeach()
endif()
