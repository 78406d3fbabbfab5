# The view kit's window on X11 (xcb with cairo's xcb surface). Separate from the kit so that
# only what opens real windows links the X libraries.
pkg_check_modules(VANTREL_XCB REQUIRED IMPORTED_TARGET GLOBAL xcb xcb-keysyms cairo-xcb)
vantrel_library(vstgui_x11
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/X11Frame.cpp
  LIBS vstgui PkgConfig::VANTREL_XCB)
