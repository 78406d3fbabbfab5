# Preset and preferences files on disk, under a temporary home folder.
vantrel_test(editor_files_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DelayNameOrderTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EditorFileSupport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PresetFileTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PreferencesTest.cpp
    ${PROJECT_SOURCE_DIR}/tests/FifoWatchdog.cpp
    ${PROJECT_SOURCE_DIR}/tests/OpenDescriptors.cpp
  LIBS editor_files)
