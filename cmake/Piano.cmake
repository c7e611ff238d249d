# The 49 piano notes of the landmark tool, synthesised by the program at
# build time into the data folder: piano/Piano<note><octave>.WAV, mono
# 16-bit 22050 Hz.
get_filename_component(TIRAVEL_PIANO_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

add_executable(tiravel4-make-piano ${TIRAVEL_PIANO_ROOT}/evaluation/MakePianoMain.cpp)
target_link_libraries(tiravel4-make-piano PRIVATE tiravel_engine)

set(TIRAVEL_PIANO_STAMP ${CMAKE_BINARY_DIR}/piano.stamp)
add_custom_command(OUTPUT ${TIRAVEL_PIANO_STAMP}
  COMMAND $<TARGET_FILE:tiravel4-make-piano> ${TIRAVEL_DATA_FOLDER}/piano
  COMMAND ${CMAKE_COMMAND} -E touch ${TIRAVEL_PIANO_STAMP}
  DEPENDS tiravel4-make-piano
  COMMENT "Writing the piano notes"
  VERBATIM)
add_custom_target(piano_notes DEPENDS ${TIRAVEL_PIANO_STAMP})
add_dependencies(data_folder piano_notes)
