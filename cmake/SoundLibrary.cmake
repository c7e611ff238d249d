# The reference sounds of the media library, synthesised by the program at
# build time into the data folder: mediatheque/<name>.WAV for every button of
# the sound library, mono 16-bit 22050 Hz, and mediatheque/README.txt saying
# they are synthetic and how a clinic replaces them.
get_filename_component(TIRAVEL_SOUNDS_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

add_executable(tiravel4-make-sounds ${TIRAVEL_SOUNDS_ROOT}/media/MakeReferenceSoundsMain.cpp)
target_link_libraries(tiravel4-make-sounds PRIVATE tiravel_engine)

set(TIRAVEL_SOUNDS_FOLDER ${TIRAVEL_DATA_FOLDER}/mediatheque)
set(TIRAVEL_SOUNDS_STAMP ${CMAKE_BINARY_DIR}/reference-sounds.stamp)
add_custom_command(OUTPUT ${TIRAVEL_SOUNDS_STAMP}
  COMMAND $<TARGET_FILE:tiravel4-make-sounds> ${TIRAVEL_SOUNDS_FOLDER}
  COMMAND ${CMAKE_COMMAND} -E touch ${TIRAVEL_SOUNDS_STAMP}
  DEPENDS tiravel4-make-sounds
  COMMENT "Synthesising the reference sounds of the media library"
  VERBATIM)
add_custom_target(reference_sounds DEPENDS ${TIRAVEL_SOUNDS_STAMP})
add_dependencies(data_folder reference_sounds)
# The screenshots show the library and its sounds as the build made them.
add_dependencies(tiravel4-screenshots reference_sounds)

# How long the sounds take to make (run by hand).
if(TIRAVEL_BUILD_BENCHMARKS)
  find_package(benchmark QUIET)
  if(benchmark_FOUND)
    add_executable(sound_library_benchmarks ${TIRAVEL_SOUNDS_ROOT}/bench/SoundLibraryBenchmarks.cpp)
    target_link_libraries(sound_library_benchmarks PRIVATE tiravel_engine benchmark::benchmark)
  endif()
endif()
