# The view kit's data browser, in-place text editing and text measuring.
vantrel_test(vstgui_browser_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/vstgui/CharacterWidthsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vstgui/DataBrowserTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vstgui/ImageProbe.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vstgui/MeasureCounter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/vstgui/TextEditTest.cpp
  LIBS vstgui ${CMAKE_DL_LIBS})
