# The UI description layer of the view kit (an expat reader and the view tree it builds) and the
# plug-in editor that shows a description's template bound to an edit controller's parameters.
find_package(EXPAT REQUIRED)

vantrel_library(vstgui_uidesc
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/UIDescription.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VST3Editor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PadController.cpp
  LIBS vst3gui vstgui vst3sdk EXPAT::EXPAT)
