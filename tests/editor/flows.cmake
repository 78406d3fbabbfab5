# The editor's buttons, dialogs, presets, A/B and preferences end to end, headless.
vantrel_test(editor_flows_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/EditorFileSupport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EditorFlowsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EditorTestSupport.cpp
    ${PROJECT_SOURCE_DIR}/tests/FifoWatchdog.cpp
  LIBS editor_window editor_dialogs PkgConfig::VANTREL_PICTURES_CAIRO)
editor_test_uses_pictures(editor_flows_tests)
