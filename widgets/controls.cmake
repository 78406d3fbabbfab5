# The widget kit's controls: knobs, sliders, switches, buttons, text views and the wave view.
vantrel_library(widgets
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/TQGUIButton.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TQGUIEllipsis.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TQGUIKnob.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TQGUIKnobContainer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TQGUIKnobGeometry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TQGUIPaint.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TQGUIScoreboard.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TQGUISlider.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TQGUISliderContainer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TQGUISwitch.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TQGUITextField.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TQGUIWaveTrail.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TQGUIWaveView.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TQGUIWordWrap.cpp
  LIBS widgets_core)
