# Tests of the widget kit's controls: pure geometry, and controls rendered headless into images.
vantrel_test(widgets_controls_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ButtonSwitchTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KnobGeometryTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KnobTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SliderTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextFieldTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WaveTrailTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WaveViewTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WidgetTestSupport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WordWrapTest.cpp
    ${PROJECT_SOURCE_DIR}/tests/sdk/vstgui/MeasureCounter.cpp
    ${PROJECT_SOURCE_DIR}/tests/sdk/vstgui/EllipsisOracle.cpp
  LIBS widgets ${CMAKE_DL_LIBS})
