# The plug-in view that hosts a view-kit frame: the meeting point of our VST 3 layer and the kit.
vantrel_library(vst3gui
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/VSTGUIEditor.cpp ${CMAKE_CURRENT_LIST_DIR}/LinuxRunLoop.cpp
  LIBS vst3sdk vstgui)
