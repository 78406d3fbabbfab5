# libFuzzer target: the processor's state restore fed with arbitrary streams. The restore code
# (state stream, stream reader, plug-in setters) is compiled into the fuzzer itself so that it
# carries the fuzzer's coverage instrumentation; the rest comes from the libraries.
vantrel_fuzzer(fuzz_state
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/StateFuzzer.cpp
    ${PROJECT_SOURCE_DIR}/frame/ProcessorState.cpp
    ${PROJECT_SOURCE_DIR}/frame/PlugIn.cpp
    ${PROJECT_SOURCE_DIR}/sdk/vst3/IBStreamer.cpp
  LIBS frame_vst3 engine)
