# The editor's dialogs: message box, save-preset dialog, options and the preset browser.
vantrel_library(editor_dialogs
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DelayDialogParts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DelayGenericDialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DelayOptionsDialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DelayPresetsDialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DelaySavePresetDlg.cpp
  LIBS editor editor_files widgets)
