# The framework's UI-description editor: its controls, meters, pads and LCD controller, the
# editor class and the processor's delegate side with the custom views made by name.
vantrel_library(generic_editor
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/FrameworkControls.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Meters.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PadControls.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SockEditorDelegate.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VST3EditorZK.cpp
  LIBS generic frame_vst3 vstgui_uidesc
)
