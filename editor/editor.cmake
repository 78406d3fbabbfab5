# The editor's resource table (plain data, shared with the picture generator) and its colour
# and font provider.
vantrel_library(editor_resources
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DelayResource.cpp)

vantrel_library(editor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DelayHelper.cpp
  LIBS editor_resources widgets_core)
