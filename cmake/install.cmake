# cmake --install: the game and the cutter, the data folder beside them in the share folder, a
# desktop entry and an icon, all in the standard places under the prefix.
install(TARGETS kovrune kovrune-cut DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/dist/kovrune.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

if(KOVRUNE_DATA)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/kovrune/data)
  set(KOVRUNE_ICON ${CMAKE_BINARY_DIR}/kovrune.png)
  add_custom_command(OUTPUT ${KOVRUNE_ICON} COMMAND kovrune-paint --icon ${KOVRUNE_ICON}
                     DEPENDS kovrune-paint COMMENT "Drawing the desktop icon" VERBATIM)
  add_custom_target(icon ALL DEPENDS ${KOVRUNE_ICON})
  install(FILES ${KOVRUNE_ICON} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps)
else()
  # A game without its data folder cannot start: refuse to install one.
  install(CODE "message(FATAL_ERROR \"This build makes no data folder (KOVRUNE_DATA is OFF): configure with -DKOVRUNE_DATA=ON to install the game\")")
endif()
