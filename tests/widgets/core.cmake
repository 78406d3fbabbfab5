# Tests of the widget kit's shared layer: exact-size bitmaps and the GUI controller base.
vantrel_test(widgets_core_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/TQGUIHelperTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VSTGUIControllerTest.cpp
    ${PROJECT_SOURCE_DIR}/tests/sdk/vstgui/ImageProbe.cpp
  LIBS widgets_core)
