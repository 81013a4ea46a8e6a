# cmake --install: the game and the cutter, the data folder in the share folder, a desktop entry,
# the icons, the AppStream metainfo and the manual pages, all in the standard places under the
# prefix. Everything it takes from the build tree is made by the targets the play command builds
# (kovrune and data), so a build made to play can be installed. The game finds its data folder
# from where it runs (a short list of places beside its own folder), so any prefix works, and
# scripts/package.sh moves the game to Debian's places for games without building it again.
install(TARGETS kovrune kovrune-cut DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/dist/kovrune.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/dist/io.github.kovrune.kovrune.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/dist/kovrune.6 ${CMAKE_SOURCE_DIR}/dist/kovrune-cut.6
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

if(KOVRUNE_DATA)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/kovrune/data)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
else()
  # A game without its data folder cannot start: refuse to install one.
  install(CODE "message(FATAL_ERROR \"This build makes no data folder (KOVRUNE_DATA is OFF): configure with -DKOVRUNE_DATA=ON to install the game\")")
endif()
