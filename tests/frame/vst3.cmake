# The VST 3 processor against a small test plug-in (its own CSockPluginFactory).
vantrel_test(frame_vst3_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/Vst3TestPlugIn.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProcessorSetupTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProcessorProcessTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProcessorStateTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HostParametersTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SampleAccurateTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EditorHostingTest.cpp
  LIBS frame_vst3)

find_package(Threads REQUIRED)
# The main-to-audio hand-over under load; test.sh also runs it under ThreadSanitizer.
vantrel_test(frame_vst3_threads_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/Vst3TestPlugIn.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HandOverThreadTest.cpp
  LIBS frame_vst3 Threads::Threads
  LABELS threads)

# The processor around the product's own plug-in.
if(TARGET engine)
  vantrel_test(frame_vst3_product_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ProductProcessorTest.cpp
    LIBS frame_vst3 engine)
  vantrel_test(frame_vst3_product_threads_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ProductThreadTest.cpp
    LIBS frame_vst3 engine Threads::Threads
    LABELS threads)
endif()
