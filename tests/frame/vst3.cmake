# The VST 3 processor against a small test plug-in (its own CSockPluginFactory).
vantrel_test(frame_vst3_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/Vst3TestPlugIn.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProcessorSetupTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProcessorProcessTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProcessorStateTest.cpp
  LIBS frame_vst3)
