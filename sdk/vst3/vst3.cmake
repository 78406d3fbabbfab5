# Our VST 3 layer: the binary interfaces (headers only) and the helper classes
# that plug-in code builds on.
vantrel_library(vst3sdk
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/FUnknown.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FObject.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UString.cpp
    ${CMAKE_CURRENT_LIST_DIR}/IBStreamer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MemoryStream.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PluginFactory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Parameters.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Units.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EditController.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SingleComponentEffect.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EditorView.cpp
)
