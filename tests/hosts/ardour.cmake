# Real-host tests: Ardour's scanners and a headless Ardour session (label "hosts": they load the
# bundle into programs built without sanitizers, so sanitizer builds skip them).
pkg_check_modules(SNDFILE_HOSTS REQUIRED IMPORTED_TARGET sndfile)
vantrel_test(ardour_host_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ArdourHostTest.cpp
  LIBS PkgConfig::SNDFILE_HOSTS
  LABELS hosts)
add_dependencies(ardour_host_tests VantrelDelay)

# Ardour's GUI under Xvfb opens the editor (VST 3 and VST 2.4) and its screenshot is probed.
pkg_check_modules(VANTREL_ARDOUR_GUI_CAIRO REQUIRED IMPORTED_TARGET cairo)
vantrel_test(ardour_gui_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ArdourGuiTest.cpp
  LIBS PkgConfig::VANTREL_ARDOUR_GUI_CAIRO
  LABELS hosts)
add_dependencies(ardour_gui_tests VantrelDelay)
