# The Linux install and its Debian package: the game's binary, its assets, the
# desktop entry, the AppStream metainfo, the icon, the manual page, the
# changelog and the copyright notice, laid out as Debian lays out a game.
# `cmake --install` puts the same tree under any prefix; CPack's DEB generator
# packs it under /usr (`cpack -G DEB`, see scripts/package).
#
# The installed binary finds its assets from its own place
# (PREFIX/games/cumulo -> PREFIX/share/cumulo/assets), so no build path is
# compiled into it.

# The application id, one for the desktop entry, the icon, the metainfo and
# the browser page's manifest. Changing it orphans every launcher and
# software-centre entry that refers to it.
set(CUMULO_APP_ID org.cumulo.cumulo)
set(CUMULO_INSTALL_GAMESDIR games CACHE STRING "Folder under the prefix that holds the game's binary")
set(CUMULO_SCREENSHOTS_URL "https://example.org/cumulo/screenshots" CACHE STRING
    "https:// address of the folder that holds the metainfo's screenshots (the release's web archive carries them in screenshots/)")
if(NOT CUMULO_SCREENSHOTS_URL MATCHES "^https://[^ \"<>&']+[^/ \"<>&']$")
  message(FATAL_ERROR "CUMULO_SCREENSHOTS_URL must be an https:// address without a trailing slash, "
                      "quotes or spaces: '${CUMULO_SCREENSHOTS_URL}'")
endif()

# The screenshots software centres show: pictures scripts/screens draws
# (English tour), each with its caption in English and Spanish.
set(CUMULO_SCREENSHOTS
    "en-02-main-menu.png|The main menu|El menú principal"
    "en-15-run-first-hazard.png|Climbing between the columns|Subiendo entre las columnas"
    "en-16-power.png|A power makes the flyer immune|Un poder te hace inmune"
    "en-20-death-menu.png|Continue with a heart or a video|Sigue con un corazón o un vídeo"
    "en-05-characters.png|Two characters to choose from|Dos personajes para elegir")

include(${CMAKE_CURRENT_LIST_DIR}/changelog.cmake)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/dist/changelog)
cumulo_changelog_releases(${CMAKE_SOURCE_DIR}/dist/changelog newest CUMULO_RELEASES_XML)
if(NOT newest STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "dist/changelog: its newest entry is ${newest} but the project's version is "
                      "${PROJECT_VERSION}; add an entry for ${PROJECT_VERSION} at its top")
endif()

set(CUMULO_SCREENSHOTS_XML "")
set(kind "default")
foreach(shot ${CUMULO_SCREENSHOTS})
  string(REPLACE "|" ";" parts "${shot}")
  list(GET parts 0 file)
  list(GET parts 1 caption)
  list(GET parts 2 caption_es)
  string(APPEND CUMULO_SCREENSHOTS_XML
    "    <screenshot type=\"${kind}\">\n"
    "      <caption>${caption}</caption>\n"
    "      <caption xml:lang=\"es\">${caption_es}</caption>\n"
    "      <image type=\"source\" width=\"540\" height=\"960\">${CUMULO_SCREENSHOTS_URL}/${file}</image>\n"
    "    </screenshot>\n")
  set(kind "extra")
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/dist/${CUMULO_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/dist/${CUMULO_APP_ID}.metainfo.xml @ONLY)
# Read by scripts/release, which copies these pictures into the web archive.
list(TRANSFORM CUMULO_SCREENSHOTS REPLACE "\\|.*" "")
string(REPLACE ";" "\n" shots "${CUMULO_SCREENSHOTS}")
file(WRITE ${CMAKE_BINARY_DIR}/dist/screenshots.list "${shots}\n")

# The build tree's binary finds the source assets the same way the installed
# one finds its own: in an assets folder beside it.
if(NOT CMAKE_BINARY_DIR STREQUAL CMAKE_SOURCE_DIR)
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/assets ${CMAKE_BINARY_DIR}/assets SYMBOLIC)
endif()

# The manual page, cumulo.6, made from the binary's --help and --version
# (help2man), and the changelog, both compressed as Debian wants them.
find_program(CUMULO_HELP2MAN help2man)
find_program(CUMULO_GZIP gzip)
if(CUMULO_HELP2MAN AND CUMULO_GZIP)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/dist/cumulo.6.gz
    COMMAND ${CUMULO_HELP2MAN} --section=6 --no-info --no-discard-stderr
            "--name=endless vertical flying arcade game"
            --include=${CMAKE_SOURCE_DIR}/dist/cumulo.h2m
            --output=${CMAKE_BINARY_DIR}/dist/cumulo.6
            "sh ${CMAKE_SOURCE_DIR}/cmake/man_help.sh $<TARGET_FILE:cumulo>"
    COMMAND ${CUMULO_GZIP} -9nf ${CMAKE_BINARY_DIR}/dist/cumulo.6
    DEPENDS cumulo ${CMAKE_SOURCE_DIR}/dist/cumulo.h2m ${CMAKE_SOURCE_DIR}/cmake/man_help.sh
    COMMENT "Manual page cumulo.6 from cumulo --help"
    VERBATIM)
  add_custom_target(cumulo_man ALL DEPENDS ${CMAKE_BINARY_DIR}/dist/cumulo.6.gz)
else()
  message(STATUS "help2man or gzip not found: no manual page (apt-get install help2man)")
endif()
if(CUMULO_GZIP)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/dist/changelog.gz
    COMMAND ${CUMULO_GZIP} -9nc ${CMAKE_SOURCE_DIR}/dist/changelog > ${CMAKE_BINARY_DIR}/dist/changelog.gz
    DEPENDS ${CMAKE_SOURCE_DIR}/dist/changelog
    VERBATIM)
  add_custom_target(cumulo_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/dist/changelog.gz)
endif()

install(TARGETS cumulo RUNTIME DESTINATION ${CUMULO_INSTALL_GAMESDIR})
install(DIRECTORY assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/cumulo/assets)
install(FILES dist/${CUMULO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/dist/${CUMULO_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES dist/${CUMULO_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_BINARY_DIR}/dist/cumulo.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 OPTIONAL)
install(FILES dist/copyright ${CMAKE_BINARY_DIR}/dist/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR} OPTIONAL)

# The .deb: cumulo_VERSION_ARCH.deb, in Debian's games section, its library
# dependencies computed from the binary by dpkg-shlibdeps (needs dpkg-dev and
# file); the interface font is a file the game opens, so it is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cumulo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Cumulo maintainers <maintainers@users.noreply.c-seed-f3b2c75a.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "endless vertical flying arcade game")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Cumulo is an endless vertical arcade game. The flyer climbs on its own:
drag sideways with the mouse or a finger to move it between three
columns, collect coins, bank powers and use them with a double tap, and
see how high it climbs before a hazard brings it down.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
