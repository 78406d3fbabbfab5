# The framework's sample classes: WAV reader, DSP classes, joystick sequencer and the sample
# filter plug-in. No GUI headers: the bitmap loader lives in generic_bitmaps.
vantrel_library(generic
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/BiQuad.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EnvelopeDetector.cpp
    ${CMAKE_CURRENT_LIST_DIR}/JoystickProgram.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ResonantLPF.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WaveData.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WaveTable.cpp
  LIBS frame_core
)

# The bitmap loader of the framework samples, kept apart so that `generic` needs no view kit.
vantrel_library(generic_bitmaps
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/VSTGUIHelper.cpp
  LIBS frame_core vstgui
)
