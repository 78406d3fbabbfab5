# Preset files, the preferences file and the text-file helpers under them: no views, so
# the fuzz targets and file tests link them alone.
vantrel_library(editor_files
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DelayABComparison.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DelayNameOrder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DelayPositions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DelayPreferences.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DelayPresetFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DelayPresetFlow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DelayPresetInUse.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DelayTextFile.cpp
  LIBS vstgui frame_core)
