# Tests of the framework's UI-description editor: the description reader, the controls,
# meters and pads, and the editor of the sample filter opened from the shipped description.
vantrel_test(generic_editor_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/GenericEditorSupport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GenericEditorTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FrameworkControlsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FrameworkMouseTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CustomViewsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UIDescriptionTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MetersTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PadControlsTest.cpp
    ${PROJECT_SOURCE_DIR}/tests/sdk/vstgui/ImageProbe.cpp
    ${PROJECT_SOURCE_DIR}/tests/FifoWatchdog.cpp
    ${PROJECT_SOURCE_DIR}/tests/OpenDescriptors.cpp
  LIBS generic_editor
)
add_dependencies(generic_editor_tests generic_pictures)

# The test bundle of the sample filter, attached like a host to a window of an X server.
vantrel_test(resonantlpf_bundle_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ResonantLPFBundleTest.cpp
  LIBS x11_test_host PkgConfig::VANTREL_PICTURES_FONTCONFIG ${CMAKE_DL_LIBS})
add_dependencies(resonantlpf_bundle_tests ResonantLPF)
