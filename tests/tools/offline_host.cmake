# The offline host rendering through the built bundle.
pkg_check_modules(SNDFILE_TESTS REQUIRED IMPORTED_TARGET sndfile)
vantrel_test(offline_host_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/OfflineHostTest.cpp
  LIBS PkgConfig::SNDFILE_TESTS)
add_dependencies(offline_host_tests offline_host VantrelDelay)
