# The editor's resource table and the pictures generated for it.
vantrel_test(editor_pictures_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PicturesTest.cpp
  LIBS editor PkgConfig::VANTREL_PICTURES_CAIRO)
editor_test_uses_pictures(editor_pictures_tests)

vantrel_test(editor_helper_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DelayHelperTest.cpp
  LIBS editor)

# The editor window headless: view tree, roads, scoreboard, panel layout, rendered pictures.
vantrel_test(editor_window_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/EditorTestSupport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EditorWindowTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EditorRoadsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MainPanelTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EditorRenderTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EditorRepaintTest.cpp
  LIBS editor_window PkgConfig::VANTREL_PICTURES_CAIRO)
editor_test_uses_pictures(editor_window_tests)
