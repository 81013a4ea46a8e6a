# The puzzle library: every line of art/puzzles.txt is cut by kovrune-cut into
# data/jigsaws/<name>/. A puzzle is cut again only when the cutter, its photograph or its line
# changes; Ninja and Make cut several at once.
set(PUZZLE_LIST ${CMAKE_SOURCE_DIR}/art/puzzles.txt)
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PUZZLE_LIST})
file(STRINGS ${PUZZLE_LIST} puzzle_lines REGEX "^[^#]")

set(puzzle_outputs)
foreach(line ${puzzle_lines})
  string(STRIP "${line}" line)
  string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
  list(LENGTH fields field_count)
  if(NOT field_count EQUAL 5)
    message(FATAL_ERROR "art/puzzles.txt: '${line}' is not 'name photo rows columns seed'")
  endif()
  list(GET fields 0 name)
  list(GET fields 1 photo)
  list(GET fields 2 rows)
  list(GET fields 3 cols)
  list(GET fields 4 seed)
  set(photo_path ${CMAKE_SOURCE_DIR}/art/photos/${photo})
  if(NOT EXISTS ${photo_path})
    message(FATAL_ERROR "art/puzzles.txt: ${name} needs art/photos/${photo}, which is missing")
  endif()
  set(puzzle_dir ${CMAKE_BINARY_DIR}/data/jigsaws/${name})
  add_custom_command(
    OUTPUT ${puzzle_dir}/pieces.txt
    COMMAND kovrune-cut ${photo_path} ${puzzle_dir} --rows ${rows} --cols ${cols} --seed ${seed} --force --quiet
    DEPENDS kovrune-cut ${photo_path}
    COMMENT "Cutting puzzle ${name}"
    VERBATIM)
  list(APPEND puzzle_outputs ${puzzle_dir}/pieces.txt)
endforeach()

add_custom_target(puzzles DEPENDS ${puzzle_outputs})
add_dependencies(data puzzles)
