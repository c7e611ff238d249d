# Installing TIRAVEL 4 like a desktop application (GNU install directories):
# both programs in bin, the data folder as a read-only template in
# share/tiravel4/div_tiravel (each user works on a copy, see
# shell/UserDataFolder.h), man pages, the menu entry, its icon and the
# AppStream description; and the Debian package made from the same rules.
include(GNUInstallDirs)
find_package(Qt6 REQUIRED COMPONENTS Svg)

# The data folder as the build makes it: the bundled folder of the sources
# and everything generated for it. A generator of bundled media writes into
# ${TIRAVEL_DATA_FOLDER}/<sub-folder> and adds its target as a dependency of
# data_folder; the install rule takes the whole folder, whatever it holds.
set(TIRAVEL_DATA_FOLDER ${CMAKE_BINARY_DIR}/data/div_tiravel)
file(GLOB_RECURSE TIRAVEL_DATA_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/div_tiravel/*)
set(TIRAVEL_DATA_STAMP ${CMAKE_BINARY_DIR}/data/div_tiravel.stamp)
add_custom_command(OUTPUT ${TIRAVEL_DATA_STAMP}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/div_tiravel ${TIRAVEL_DATA_FOLDER}
  COMMAND ${CMAKE_COMMAND} -E copy ${TIRAVEL_GUIDE} ${TIRAVEL_DATA_FOLDER}/html_sp/tiravel4_sp.pdf
  COMMAND ${CMAKE_COMMAND} -E touch ${TIRAVEL_DATA_STAMP}
  DEPENDS ${TIRAVEL_DATA_SOURCES} ${TIRAVEL_GUIDE}
  COMMENT "Assembling the data folder"
  VERBATIM)
add_custom_target(data_folder ALL DEPENDS ${TIRAVEL_DATA_STAMP})
add_dependencies(data_folder guide)

# The desktop's name for the program: menu entry, icon and AppStream id.
set(TIRAVEL_APP_ID example.tiravel.Tiravel4)
set(TIRAVEL_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)

# The icon, drawn once in SVG, rendered to the PNG sizes of the icon theme.
add_executable(tiravel4-render-icon shell/RenderIconMain.cpp)
target_link_libraries(tiravel4-render-icon PRIVATE Qt6::Gui Qt6::Svg)
set(TIRAVEL_ICONS)
foreach(size 48 128 256)
  set(icon ${CMAKE_BINARY_DIR}/icons/hicolor/${size}x${size}/apps/${TIRAVEL_APP_ID}.png)
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/hicolor/${size}x${size}/apps
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            $<TARGET_FILE:tiravel4-render-icon> ${TIRAVEL_PACKAGING}/tiravel4.svg ${icon} ${size}
    DEPENDS tiravel4-render-icon ${TIRAVEL_PACKAGING}/tiravel4.svg
    COMMENT "Drawing the ${size} pixel icon"
    VERBATIM)
  list(APPEND TIRAVEL_ICONS ${icon})
endforeach()
add_custom_target(icons ALL DEPENDS ${TIRAVEL_ICONS})

# The AppStream description carries the release's version.
set(TIRAVEL_METAINFO ${CMAKE_BINARY_DIR}/${TIRAVEL_APP_ID}.metainfo.xml)
configure_file(${TIRAVEL_PACKAGING}/${TIRAVEL_APP_ID}.metainfo.xml ${TIRAVEL_METAINFO} @ONLY)

install(TARGETS tiravel4 tiravel4-analyze RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${TIRAVEL_DATA_FOLDER}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tiravel4/div_tiravel
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
  PATTERN ".keep" EXCLUDE)
install(FILES ${TIRAVEL_PACKAGING}/man/tiravel4.1 ${TIRAVEL_PACKAGING}/man/tiravel4-analyze.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${TIRAVEL_PACKAGING}/${TIRAVEL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TIRAVEL_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${TIRAVEL_PACKAGING}/tiravel4.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME ${TIRAVEL_APP_ID}.svg)
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES README.md CHANGELOG.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# cpack -G DEB in the build folder: tiravel4_<version>_amd64.deb, its
# library dependencies computed by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tiravel4)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "TIRAVEL 4 development team <contact@tiravel.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "voice analysis and voice therapy workstation for speech therapists")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "voice analysis and voice therapy workstation for speech therapists\n\
 TIRAVEL 4 shows the live voice as a scrolling spectrogram with its pitch and\n\
 level, computes five voice indicators, measures the phonation time, the pitch\n\
 landmarks, the vocal range and the phonetogram, offers four therapy exercises\n\
 driven by the voice and keeps one record per patient, in French, English and\n\
 Spanish. Each user's records are kept in ~/.local/share/tiravel4.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "http://www.tiravel.example/")
# Opening help pages and the guide goes through xdg-open; Wayland sessions
# use Qt's Wayland plugin when present (X11 works without it).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, qt6-wayland")
include(CPack)
