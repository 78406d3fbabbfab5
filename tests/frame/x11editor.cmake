# The product's editor in a real X11 window under Xvfb, through the built bundle's entries
# (VST 3 and VST 2.4), driven by the X11 test host. The bundle sees the program's temporary
# home folder (tests/TemporaryHome.h).
vantrel_test(x11_editor_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/X11EditorTest.cpp
  LIBS x11_test_host ${CMAKE_DL_LIBS})
add_dependencies(x11_editor_tests VantrelDelay)
