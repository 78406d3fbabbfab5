# The dialogs built headless with the bundle's pictures; PNGs of them land in
# dialog-snapshots/ of the build folder.
vantrel_test(editor_dialogs_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DialogsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EditorFileSupport.cpp
    ${PROJECT_SOURCE_DIR}/tests/sdk/vstgui/EllipsisOracle.cpp
  LIBS editor_dialogs PkgConfig::VANTREL_CAIRO)
editor_test_uses_pictures(editor_dialogs_tests)
target_compile_definitions(editor_dialogs_tests
  PRIVATE VANTREL_SNAPSHOT_DIR="${PROJECT_BINARY_DIR}/dialog-snapshots")
