# The framework's plug-in base: parameter records, the plug-in base class and user folders.
# No host or GUI headers: the DSP engine builds on this alone.
vantrel_library(frame_core
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/UICtrl.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlugIn.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UserFolders.cpp
  LIBS frame_fastmath)
