# make install and the Debian package (cpack -G DEB): the programs in the
# games folder, the shared data, the desktop entry, icons and man pages.
# The data is generated afresh into its own folder, so that the player's
# files of build/game (high scores, edited levels) never get installed.
# KELDORAN_GAMES_DIR and KELDORAN_SHARED_DIR come from the top CMakeLists.txt.
set(KELDORAN_STAGE ${CMAKE_BINARY_DIR}/package-files)

add_custom_command(OUTPUT ${KELDORAN_STAGE}/.stamp
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${KELDORAN_STAGE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KELDORAN_STAGE}/data ${KELDORAN_STAGE}/man ${KELDORAN_STAGE}/doc
  COMMAND datagen --source ${CMAKE_SOURCE_DIR}/data --out ${KELDORAN_STAGE}/data
  COMMAND ${CMAKE_COMMAND} -E rm -f ${KELDORAN_STAGE}/data/.datagen-made
  COMMAND sh ${CMAKE_SOURCE_DIR}/tools/default-config.sh ${KELDORAN_STAGE}/data/KELDORAN.CFG
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/data/KELDORAN.INI ${KELDORAN_STAGE}/data/
  COMMAND datagen --icons ${KELDORAN_STAGE}/data ${KELDORAN_STAGE}/icons
  COMMAND sh -c "gzip -9nc ${CMAKE_SOURCE_DIR}/packaging/keldoran.6 > ${KELDORAN_STAGE}/man/keldoran.6.gz"
  COMMAND sh -c "gzip -9nc ${CMAKE_SOURCE_DIR}/packaging/keldoran-setup.6 > ${KELDORAN_STAGE}/man/keldoran-setup.6.gz"
  COMMAND sh -c "gzip -9nc ${CMAKE_SOURCE_DIR}/packaging/changelog > ${KELDORAN_STAGE}/doc/changelog.gz"
  COMMAND ${CMAKE_COMMAND} -E touch ${KELDORAN_STAGE}/.stamp
  DEPENDS datagen ${KELDORAN_DATA_SOURCES} ${CMAKE_SOURCE_DIR}/tools/default-config.sh
    ${CMAKE_SOURCE_DIR}/packaging/keldoran.6 ${CMAKE_SOURCE_DIR}/packaging/keldoran-setup.6
    ${CMAKE_SOURCE_DIR}/packaging/changelog
  COMMENT "Making the installed files in ${KELDORAN_STAGE}"
  VERBATIM)
add_custom_target(package_files DEPENDS ${KELDORAN_STAGE}/.stamp)

install(TARGETS keldoran RUNTIME DESTINATION ${KELDORAN_GAMES_DIR})
# The set-up program is plain "setup" in the game folder; installed, it needs
# the game's name. Installed as a target, so that it is stripped as the game is.
install(TARGETS setup RUNTIME DESTINATION ${KELDORAN_GAMES_DIR})
install(CODE "file(RENAME \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${KELDORAN_GAMES_DIR}/setup\"
  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${KELDORAN_GAMES_DIR}/keldoran-setup\")")
install(DIRECTORY ${KELDORAN_STAGE}/data/ DESTINATION ${KELDORAN_SHARED_DIR})
install(DIRECTORY ${KELDORAN_STAGE}/icons/ DESTINATION share/icons/hicolor)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/keldoran.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/org.example.keldoran.Keldoran.metainfo.xml DESTINATION share/metainfo)
install(FILES ${KELDORAN_STAGE}/man/keldoran.6.gz ${KELDORAN_STAGE}/man/keldoran-setup.6.gz DESTINATION share/man/man6)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${KELDORAN_STAGE}/doc/changelog.gz DESTINATION share/doc/keldoran)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/lintian-overrides DESTINATION share/lintian/overrides RENAME keldoran)

set(CPACK_PACKAGE_NAME keldoran)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Keldoran developers <keldoran@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "action maze game for two to four players at one keyboard")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Episodes of up to twenty mazes with a time limit: touch the gem for points
before the others do, pick up energy, a shield and weapons, ride the
teleporters and blast the walls. With a level editor, network play and a
text-mode sound set-up program, keldoran-setup.")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
