# Tests of the view kit: drawing probed pixel by pixel, bitmaps, the view tree, controls
# and the timer.
vantrel_test(vstgui_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/vstgui/BitmapTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vstgui/ControlsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vstgui/DrawingTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vstgui/DrawingSafetyTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vstgui/FrameRepaintTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vstgui/ImageProbe.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vstgui/TimerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vstgui/ViewTreeTest.cpp
  LIBS vstgui)
