# The product editor in a real X11 window (Xvfb, started by the test), in-process so that the
# user folders point at a temporary home: typing into the save-preset dialog and quick series of
# presses on the save dialog and the message box, through XTest.
vantrel_test(editor_x11_typing_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/EditorFileSupport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EditorTestSupport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/X11SavePresetTest.cpp
  LIBS editor_window vstgui_x11 vst3gui x11_test_host PkgConfig::VANTREL_PICTURES_CAIRO)
editor_test_uses_pictures(editor_x11_typing_tests)
