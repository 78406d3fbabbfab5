# The product's editor in a real X11 window under Xvfb, through the built bundle's entries
# (VST 3 and VST 2.4), driven by the X11 test host. The bundle sees a temporary home folder:
# the program's own getpwuid_r (BundleHome.cpp) is exported for the bundle to find first.
vantrel_test(x11_editor_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/X11EditorTest.cpp ${CMAKE_CURRENT_LIST_DIR}/BundleHome.cpp
  LIBS x11_test_host ${CMAKE_DL_LIBS})
target_link_options(x11_editor_tests PRIVATE -Wl,--export-dynamic-symbol=getpwuid_r)
add_dependencies(x11_editor_tests VantrelDelay)
