# The data browser, and the UTF-8 helpers, character widths and measuring context of the text views.
target_sources(vstgui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CharacterWidths.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataBrowser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MeasuringContext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Utf8Text.cpp)
