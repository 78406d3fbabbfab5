# The editor window, its main panel and the factory the plug-in registers.
vantrel_library(editor_window
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DelayABButton.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DelayClickSeries.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DelayEditorMemory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DelayMainPanel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EditorFactory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DelayWindowSize.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RavoziDerirOZOZAZ.cpp
  LIBS editor editor_dialogs widgets vstgui_option_menu engine)
