# The widget kit's shared layer: interfaces, support class and bitmaps, controller base.
vantrel_library(widgets_core
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/TQGUIHelper.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VSTGUIController.cpp
  LIBS vstgui frame_core)
