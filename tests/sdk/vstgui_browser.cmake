# The view kit's data browser and in-place text editing.
vantrel_test(vstgui_browser_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/vstgui/DataBrowserTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vstgui/ImageProbe.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vstgui/TextEditTest.cpp
  LIBS vstgui)
