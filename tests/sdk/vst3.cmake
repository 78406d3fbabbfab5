# Our VST 3 layer: helper classes, and the interface headers against an independent C
# description of the binary interface when dpf-source provides one.
vantrel_test(sdk_vst3_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/Vst3HelpersTest.cpp
  LIBS vst3sdk)

set(_vantrel_travesty_root /usr/share/dpf/distrho/src)
if(EXISTS ${_vantrel_travesty_root}/travesty/base.h)
  vantrel_test(sdk_vst3_abi_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/Vst3AbiTest.cpp
    LIBS vst3sdk)
  target_include_directories(sdk_vst3_abi_tests SYSTEM PRIVATE ${_vantrel_travesty_root})
else()
  vantrel_missing_tool("dpf-source is not installed: the interface cross-check would be left out")
endif()
