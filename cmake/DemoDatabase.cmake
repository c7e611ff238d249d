# The demonstration database of the media library, synthesised by the
# program at build time into the data folder: database/<name>.wav, named by
# the recording name convention, with the same files in stats/ so that the
# statistics page has a folder to compute at once; each folder's README.txt
# says the recordings are synthetic and how a clinic replaces them.
get_filename_component(TIRAVEL_DEMO_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

add_executable(tiravel4-make-demo-database ${TIRAVEL_DEMO_ROOT}/media/MakeDemoDatabaseMain.cpp)
target_link_libraries(tiravel4-make-demo-database PRIVATE tiravel_engine)

set(TIRAVEL_DEMO_STAMP ${CMAKE_BINARY_DIR}/demo-database.stamp)
add_custom_command(OUTPUT ${TIRAVEL_DEMO_STAMP}
  COMMAND $<TARGET_FILE:tiravel4-make-demo-database> ${TIRAVEL_DATA_FOLDER}/database ${TIRAVEL_DATA_FOLDER}/stats
  COMMAND ${CMAKE_COMMAND} -E touch ${TIRAVEL_DEMO_STAMP}
  DEPENDS tiravel4-make-demo-database
  COMMENT "Synthesising the demonstration database"
  VERBATIM)
add_custom_target(demo_database DEPENDS ${TIRAVEL_DEMO_STAMP})
add_dependencies(data_folder demo_database)
# The screenshots show the database and statistics pages on these files.
add_dependencies(tiravel4-screenshots demo_database)
