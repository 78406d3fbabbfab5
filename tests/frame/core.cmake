vantrel_test(frame_core_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/UICtrlTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlugInTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UserFoldersTest.cpp
  LIBS frame_core)
