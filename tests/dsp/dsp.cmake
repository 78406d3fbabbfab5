vantrel_test(dsp_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DelayLineTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FilterTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OscillatorTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DynamicsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ModulationTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DiffusionTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RobustnessTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PairMathTest.cpp
  LIBS dsp)

vantrel_fuzzer(fuzz_dsp
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DspFuzz.cpp
  LIBS dsp)
