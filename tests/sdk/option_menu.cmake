# The view kit's pop-up option menu, driven through a headless frame.
vantrel_test(vstgui_option_menu_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/vstgui/OptionMenuTest.cpp
  LIBS vstgui_option_menu)
