# The editor of the built bundle, opened without a window and written to PNG.
pkg_check_modules(CAIRO_TESTS REQUIRED IMPORTED_TARGET cairo)
vantrel_test(editor_snapshot_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/EditorSnapshotTest.cpp
  LIBS PkgConfig::CAIRO_TESTS)
add_dependencies(editor_snapshot_tests editor_snapshot VantrelDelay)
