# The data folder, made in the build tree from data/, art/ and what the tools make.
add_custom_target(data ALL)
file(GLOB DATA_PARTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/data_*.cmake)
foreach(part ${DATA_PARTS})
  include(${part})
endforeach()
