# The delay engine and the product's plug-in class. No GUI or host headers: the editor is
# reached through engine/DelayEditorLink.h only.
vantrel_library(engine
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/SyncTables.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StereoDelay.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DelayParameters.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StereoDelayTQSock.cpp
  LIBS dsp frame_core)
# Same optimisation as the DSP library: the engine inlines the modules' per-sample steps.
target_compile_options(engine PRIVATE "$<$<CONFIG:Release,RelWithDebInfo>:-O3;-ffp-contract=off>")
# Functions of the library may be inlined into each other although it is built position-independent
# (for the plug-in): nothing replaces them at load time.
target_compile_options(engine PRIVATE -fno-semantic-interposition)
