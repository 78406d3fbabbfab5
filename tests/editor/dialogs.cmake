# The dialogs built headless with the bundle's pictures; PNGs of them land in
# dialog-snapshots/ of the build folder.
vantrel_test(editor_dialogs_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DialogsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EditorFileSupport.cpp
  LIBS editor_dialogs PkgConfig::VANTREL_CAIRO)
target_compile_definitions(editor_dialogs_tests PRIVATE
  VANTREL_PICTURES_DIR="${PROJECT_BINARY_DIR}/pictures"
  VANTREL_SNAPSHOT_DIR="${PROJECT_BINARY_DIR}/dialog-snapshots")
if(TARGET pictures)
  add_dependencies(editor_dialogs_tests pictures)
endif()
