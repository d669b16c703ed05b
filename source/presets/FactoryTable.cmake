# The factory preset lines of resources/FactoryPresets.txt, compiled into the processor library as the
# null-terminated array factoryPresetTable (one C string per line of the file).
set(VELMOR_FACTORY_TEXT "${PROJECT_SOURCE_DIR}/resources/FactoryPresets.txt")
set(VELMOR_FACTORY_SOURCE "${CMAKE_CURRENT_BINARY_DIR}/FactoryPresetTable.cpp")

add_custom_command(
  OUTPUT "${VELMOR_FACTORY_SOURCE}"
  COMMAND ${CMAKE_COMMAND} -DINPUT=${VELMOR_FACTORY_TEXT} -DOUTPUT=${VELMOR_FACTORY_SOURCE}
          -P "${CMAKE_CURRENT_LIST_DIR}/EmbedFactoryTable.cmake"
  DEPENDS "${VELMOR_FACTORY_TEXT}" "${CMAKE_CURRENT_LIST_DIR}/EmbedFactoryTable.cmake"
  COMMENT "Embedding the factory preset table"
  VERBATIM)

target_sources(velmor_processor PRIVATE "${VELMOR_FACTORY_SOURCE}")
