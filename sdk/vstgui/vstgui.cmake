# Our view kit: views, controls, bitmaps and drawing on cairo (namespace VSTGUI).
find_package(PkgConfig REQUIRED)
if(NOT TARGET PkgConfig::VANTREL_CAIRO)
  pkg_check_modules(VANTREL_CAIRO REQUIRED IMPORTED_TARGET GLOBAL cairo)
endif()

vantrel_library(vstgui
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/Bitmap.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Buttons.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Control.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DrawContext.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Font.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Frame.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GraphicsPath.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Knob.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OffscreenContext.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlatformBitmap.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PressSeries.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Slider.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Switch.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextControls.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Timer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/View.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ViewContainer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VuMeter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/X11RunLoop.cpp
    ${CMAKE_CURRENT_LIST_DIR}/XYPad.cpp
  LIBS PkgConfig::VANTREL_CAIRO)
