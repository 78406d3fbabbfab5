# The pop-up option menu of the view kit.
vantrel_library(vstgui_option_menu
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/OptionMenu.cpp
  LIBS vstgui)
