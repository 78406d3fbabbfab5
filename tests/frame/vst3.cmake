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
    ${CMAKE_CURRENT_LIST_DIR}/HandOverTest.cpp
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

# The product's editor behind the processor, with the product's own wiring of editor and view.
if(TARGET editor_window)
  vantrel_test(frame_product_editor_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ProductEditorTest.cpp ${PROJECT_SOURCE_DIR}/frame/ProductPlugIn.cpp
    LIBS frame_vst3 editor_window)
  vantrel_test(frame_product_editor_threads_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/ProductEditorThreadTest.cpp ${PROJECT_SOURCE_DIR}/frame/ProductPlugIn.cpp
    LIBS frame_vst3 editor_window Threads::Threads
    LABELS threads)
  foreach(target frame_product_editor_tests frame_product_editor_threads_tests)
    target_compile_definitions(${target} PRIVATE VANTREL_TEST_BINARY_DIR="${PROJECT_BINARY_DIR}")
    if(TARGET pictures)
      add_dependencies(${target} pictures)
    endif()
  endforeach()
endif()
