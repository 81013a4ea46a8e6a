# The sounds of the data folder, synthesised by kovrune-sound.
set(KOVRUNE_SOUNDS_DIR ${CMAKE_BINARY_DIR}/data/sounds)
set(KOVRUNE_SOUND_FILES
  ${KOVRUNE_SOUNDS_DIR}/click.wav
  ${KOVRUNE_SOUNDS_DIR}/magic.wav
  ${KOVRUNE_SOUNDS_DIR}/music.ogg)
add_custom_command(
  OUTPUT ${KOVRUNE_SOUND_FILES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KOVRUNE_SOUNDS_DIR}
  COMMAND kovrune-sound ${KOVRUNE_SOUNDS_DIR}
  DEPENDS kovrune-sound
  COMMENT "Synthesising the click, the chime and the music"
  VERBATIM)
add_custom_target(data_sounds DEPENDS ${KOVRUNE_SOUND_FILES})
add_dependencies(data data_sounds)
