# The view kit's X11 window under Xvfb (started by the tests), driven by a small test host
# that other X11 tests share.
pkg_check_modules(VANTREL_XCB_TESTHOST REQUIRED IMPORTED_TARGET GLOBAL xcb xcb-xtest xcb-keysyms cairo)
add_library(x11_test_host STATIC ${CMAKE_CURRENT_LIST_DIR}/X11TestHost.cpp ${PROJECT_SOURCE_DIR}/tests/OpenDescriptors.cpp)
target_include_directories(x11_test_host PUBLIC ${CMAKE_CURRENT_LIST_DIR} ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(x11_test_host PUBLIC vst3sdk PkgConfig::VANTREL_XCB_TESTHOST)

vantrel_test(x11frame_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/X11FrameTest.cpp
  LIBS x11_test_host vstgui_x11 vst3gui)
