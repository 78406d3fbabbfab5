# The VST 3 adapter: the processor that wraps a CPlugIn, its host parameter classes, the
# sample-accurate queues and MIDI event list, and the main-to-audio hand-over of values.
vantrel_library(frame_vst3
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/HostParameters.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ParamUpdateQueue.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MidiEventList.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ParameterHandOver.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Processor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProcessorProcess.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProcessorState.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SockCustomView.cpp
  LIBS vst3sdk vst3gui frame_core)
