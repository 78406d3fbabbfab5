# Our VST 2.4 layer: the binary interface of the format (Vst2Abi.h, plain C) and the wrapper
# that presents a VST 3 class to a VST 2.4 host.
vantrel_library(vst2sdk
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ChunkStream.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BlockChanges.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EditorFrame.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Vst2Wrapper.cpp
  LIBS vst3sdk
)
