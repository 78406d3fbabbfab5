# The product editor in a real X11 window (Xvfb, started by the test) at three sizes: after
# each step a user takes, the window's pixels must equal a full redraw of the same state.
vantrel_test(editor_x11_repaint_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/EditorTestSupport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/X11RepaintTest.cpp
  LIBS editor_window vstgui_x11 vst3gui x11_test_host PkgConfig::VANTREL_PICTURES_CAIRO)
editor_test_uses_pictures(editor_x11_repaint_tests)
