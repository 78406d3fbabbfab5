vantrel_test(engine_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/EngineTestSupport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FlowCases.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StereoDelayTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TempoSyncTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlugInFlowTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ParameterMappingTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RenderCheckTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EngineStatesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SleepAndRateTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TransportFollowTest.cpp
  LIBS engine sndfile)

# Both lane widths in one program: it defines the lane choice the libraries ask for, so the
# library's processor check is not linked.
vantrel_test(engine_lane_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/LaneWidthTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EngineTestSupport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FlowCases.cpp
  LIBS engine)

vantrel_test(engine_thread_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/EngineTestSupport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ThreadHandOverTest.cpp
  LIBS engine
  LABELS threads)

# The plug-in against the literal model, also as a host drives the processor.
if(TARGET frame_vst3)
  vantrel_test(engine_model_tests
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/EngineTestSupport.cpp
      ${CMAKE_CURRENT_LIST_DIR}/LiteralModel.cpp
      ${CMAKE_CURRENT_LIST_DIR}/LiteralModelTest.cpp
    LIBS frame_vst3 engine)
endif()

# Counts every operator new while the processor runs blocks; the replaced operators need a
# program of their own.
if(TARGET frame_vst3)
  vantrel_test(engine_allocation_tests
    SOURCES
      ${CMAKE_CURRENT_LIST_DIR}/EngineTestSupport.cpp
      ${CMAKE_CURRENT_LIST_DIR}/AudioThreadAllocationTest.cpp
    LIBS frame_vst3 engine)
endif()
