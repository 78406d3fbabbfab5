# Real-host tests: Ardour's scanners and a headless Ardour session (label "hosts": they load the
# bundle into programs built without sanitizers, so sanitizer builds skip them).
pkg_check_modules(SNDFILE_HOSTS REQUIRED IMPORTED_TARGET sndfile)
vantrel_test(ardour_host_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ArdourHostTest.cpp
  LIBS PkgConfig::SNDFILE_HOSTS
  LABELS hosts)
add_dependencies(ardour_host_tests VantrelDelay)
