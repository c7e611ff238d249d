# The animations of the breath and articulation exercises and the breath
# exercise's end sound, drawn and synthesised by the program at build time
# into the data folder: video/<name>.AVI (400 x 300) and video/<name>_hd.AVI
# (560 x 420), 250 frames each in Motion JPEG, and mediatheque/stop_kangourou.WAV.
get_filename_component(TIRAVEL_ANIMATION_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

add_executable(tiravel4-make-animations ${TIRAVEL_ANIMATION_ROOT}/therapy/MakeAnimationsMain.cpp
  ${TIRAVEL_ANIMATION_ROOT}/therapy/ui/AnimationScenes.cpp)
target_link_libraries(tiravel4-make-animations PRIVATE tiravel_engine tiravel_ffmpeg Qt6::Gui)

set(TIRAVEL_ANIMATION_NAMES locomotive voiture serpent abeille bateau grenouille cheval charavoile)
set(TIRAVEL_GENERATED_MEDIA)
set(index 0)
foreach(name IN LISTS TIRAVEL_ANIMATION_NAMES)
  set(outputs ${TIRAVEL_DATA_FOLDER}/video/${name}.AVI ${TIRAVEL_DATA_FOLDER}/video/${name}_hd.AVI)
  add_custom_command(OUTPUT ${outputs}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            $<TARGET_FILE:tiravel4-make-animations> ${TIRAVEL_DATA_FOLDER}/video ${index}
    DEPENDS tiravel4-make-animations
    COMMENT "Drawing the animation ${name}"
    VERBATIM)
  list(APPEND TIRAVEL_GENERATED_MEDIA ${outputs})
  math(EXPR index "${index} + 1")
endforeach()
set(TIRAVEL_STOP_SOUND ${TIRAVEL_DATA_FOLDER}/mediatheque/stop_kangourou.WAV)
add_custom_command(OUTPUT ${TIRAVEL_STOP_SOUND}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TIRAVEL_DATA_FOLDER}/mediatheque
  COMMAND $<TARGET_FILE:tiravel4-make-animations> --stop-sound ${TIRAVEL_STOP_SOUND}
  DEPENDS tiravel4-make-animations
  COMMENT "Writing the end sound of the breath exercise"
  VERBATIM)
add_custom_target(animations DEPENDS ${TIRAVEL_GENERATED_MEDIA} ${TIRAVEL_STOP_SOUND})
add_dependencies(data_folder animations)
# The screenshots show the exercises with the animations the build drew.
target_compile_definitions(tiravel4-screenshots PRIVATE TIRAVEL_DATA_FOLDER="${TIRAVEL_DATA_FOLDER}")
add_dependencies(tiravel4-screenshots animations)
