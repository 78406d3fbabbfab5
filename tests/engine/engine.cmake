vantrel_test(engine_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/EngineTestSupport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/StereoDelayTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TempoSyncTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlugInFlowTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ParameterMappingTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RenderCheckTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SleepAndRateTest.cpp
  LIBS engine sndfile)

vantrel_test(engine_thread_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/EngineTestSupport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ThreadHandOverTest.cpp
  LIBS engine
  LABELS threads)
