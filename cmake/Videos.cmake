# The videos of the video library, drawn and voiced by the program at build
# time into the data folder: video/CVnormal_0..18.AVI, CVvr_0..1.AVI and
# CVpatho_0..19.AVI (320 x 240, 15 pictures a second, 8 seconds, Motion JPEG
# with a 16-bit sound track), and video/README.txt saying they are synthetic.
get_filename_component(TIRAVEL_VIDEO_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

add_executable(tiravel4-make-videos ${TIRAVEL_VIDEO_ROOT}/media/MakeVideosMain.cpp
  ${TIRAVEL_VIDEO_ROOT}/media/ui/VideoScenes.cpp)
target_link_libraries(tiravel4-make-videos PRIVATE tiravel_engine tiravel_ffmpeg Qt6::Gui)

set(TIRAVEL_LIBRARY_VIDEOS)
set(category 0)
foreach(prefix_count IN ITEMS "CVnormal_;19" "CVvr_;2" "CVpatho_;20")
  list(GET prefix_count 0 prefix)
  list(GET prefix_count 1 count)
  math(EXPR last "${count} - 1")
  foreach(index RANGE ${last})
    set(output ${TIRAVEL_DATA_FOLDER}/video/${prefix}${index}.AVI)
    add_custom_command(OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
              $<TARGET_FILE:tiravel4-make-videos> ${TIRAVEL_DATA_FOLDER}/video ${category} ${index}
      DEPENDS tiravel4-make-videos
      COMMENT "Drawing the video ${prefix}${index}.AVI"
      VERBATIM)
    list(APPEND TIRAVEL_LIBRARY_VIDEOS ${output})
  endforeach()
  math(EXPR category "${category} + 1")
endforeach()
set(TIRAVEL_VIDEO_README ${TIRAVEL_DATA_FOLDER}/video/README.txt)
add_custom_command(OUTPUT ${TIRAVEL_VIDEO_README}
  COMMAND $<TARGET_FILE:tiravel4-make-videos> --readme ${TIRAVEL_DATA_FOLDER}/video
  DEPENDS tiravel4-make-videos
  COMMENT "Writing the note on the synthetic videos"
  VERBATIM)
add_custom_target(library_videos DEPENDS ${TIRAVEL_LIBRARY_VIDEOS} ${TIRAVEL_VIDEO_README})
add_dependencies(data_folder library_videos)
add_dependencies(tiravel4-screenshots library_videos)
