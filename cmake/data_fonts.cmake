# The fonts of the data folder, copied from Debian's font packages under the names the game loads,
# with their licences beside them; and the credits file.
set(KOVRUNE_FONTS_DIR ${CMAKE_BINARY_DIR}/data/fonts)

# Each entry: the file the game loads, the installed font it is copied from, the Debian package.
set(KOVRUNE_FONT_TABLE
  "Tahoma.ttf|/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf|fonts-dejavu-core"
  "courbi.ttf|/usr/share/fonts/truetype/freefont/FreeMonoBoldOblique.ttf|fonts-freefont-ttf")

set(KOVRUNE_FONT_FILES)
foreach(entry ${KOVRUNE_FONT_TABLE})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 source)
  list(GET parts 2 package)
  if(NOT EXISTS ${source})
    message(FATAL_ERROR "${source} is missing: install the Debian package '${package}' (or run scripts/setup.sh)")
  endif()
  add_custom_command(
    OUTPUT ${KOVRUNE_FONTS_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KOVRUNE_FONTS_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${KOVRUNE_FONTS_DIR}/${name}
    DEPENDS ${source}
    COMMENT "Taking ${name} from ${package}"
    VERBATIM)
  list(APPEND KOVRUNE_FONT_FILES ${KOVRUNE_FONTS_DIR}/${name})
endforeach()

foreach(licence fonts-dejavu-core.copyright fonts-freefont-ttf.copyright GPL-3)
  add_custom_command(
    OUTPUT ${KOVRUNE_FONTS_DIR}/${licence}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KOVRUNE_FONTS_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/art/fonts/${licence} ${KOVRUNE_FONTS_DIR}/${licence}
    DEPENDS ${CMAKE_SOURCE_DIR}/art/fonts/${licence}
    VERBATIM)
  list(APPEND KOVRUNE_FONT_FILES ${KOVRUNE_FONTS_DIR}/${licence})
endforeach()

add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/data/CREDITS.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/data/CREDITS.txt ${CMAKE_BINARY_DIR}/data/CREDITS.txt
  DEPENDS ${CMAKE_SOURCE_DIR}/data/CREDITS.txt
  VERBATIM)

add_custom_target(data_fonts DEPENDS ${KOVRUNE_FONT_FILES} ${CMAKE_BINARY_DIR}/data/CREDITS.txt)
add_dependencies(data data_fonts)
