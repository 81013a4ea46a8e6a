# The screen pictures of the data folder, drawn by kovrune-paint with the game's own font
# (fonts/Tahoma.ttf, made by data_fonts.cmake) and DejaVu Sans Bold for headings and buttons.
set(KOVRUNE_IMAGES_DIR ${CMAKE_BINARY_DIR}/data/images)
set(KOVRUNE_PAINT_REGULAR_FONT ${CMAKE_BINARY_DIR}/data/fonts/Tahoma.ttf)
set(KOVRUNE_PAINT_BOLD_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
if(NOT EXISTS ${KOVRUNE_PAINT_BOLD_FONT})
  message(FATAL_ERROR "${KOVRUNE_PAINT_BOLD_FONT} is missing: install the Debian package 'fonts-dejavu-core' (or run scripts/setup.sh)")
endif()

set(KOVRUNE_PICTURE_NAMES
  pointer.bmp white.bmp swatch.bmp
  box.png boxf.png jigsaw.png
  arrow1.png arrow2.png arrow3.png arrow4.png cross.png
  help0.png help1.png help2.png help3.png help4.png
  do_new.png quick_pick.png reload.png fetch.png kill.png exit.png how_many.png
  leave.png easy_deal.png replay.png replace_save.png restore_table.png
  prefer.png yes.png no.png yes_grey.png no_grey.png
  flash/1/1.png flash/1/2.png flash/1/3.png flash/1/4.png flash/1/5.png flash/1/6.png flash/1/7.png)
set(KOVRUNE_PICTURE_FILES)
foreach(name ${KOVRUNE_PICTURE_NAMES})
  list(APPEND KOVRUNE_PICTURE_FILES ${KOVRUNE_IMAGES_DIR}/${name})
endforeach()

add_custom_command(
  OUTPUT ${KOVRUNE_PICTURE_FILES}
  COMMAND kovrune-paint ${KOVRUNE_IMAGES_DIR} ${KOVRUNE_PAINT_REGULAR_FONT} ${KOVRUNE_PAINT_BOLD_FONT}
  DEPENDS kovrune-paint ${KOVRUNE_PAINT_REGULAR_FONT} ${KOVRUNE_PAINT_BOLD_FONT}
  COMMENT "Drawing the screen pictures"
  VERBATIM)
add_custom_target(data_pictures DEPENDS ${KOVRUNE_PICTURE_FILES})
# The font is made by data_fonts; building that first keeps its rule from running twice at once.
add_dependencies(data_pictures data_fonts)
add_dependencies(data data_pictures)

# The desktop icon at the sizes desktops ask for, in an icon theme's layout (icons/<N>x<N>/apps/).
# Not read by the game, but made with the data folder so that whatever builds the game to play it
# can also install it.
set(KOVRUNE_ICON_FILES)
foreach(size 48 64 128 256)
  list(APPEND KOVRUNE_ICON_FILES ${CMAKE_BINARY_DIR}/icons/${size}x${size}/apps/kovrune.png)
endforeach()
add_custom_command(
  OUTPUT ${KOVRUNE_ICON_FILES}
  COMMAND kovrune-paint --icons ${CMAKE_BINARY_DIR}/icons
  DEPENDS kovrune-paint
  COMMENT "Drawing the desktop icons"
  VERBATIM)
add_custom_target(data_icons DEPENDS ${KOVRUNE_ICON_FILES})
add_dependencies(data data_icons)
