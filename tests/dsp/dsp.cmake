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

# Runs over a chunk read whole lanes, past their last value into the padding: a value left
# unwritten there gives the right results all the same, so only valgrind tells. The run tests
# of the modules that read padded lanes, under valgrind (not in sanitizer builds, which valgrind
# cannot run).
if(NOT VANTREL_SANITIZE)
  find_program(VANTREL_VALGRIND valgrind)
  if(VANTREL_VALGRIND)
    add_test(NAME DspRuns.ReadNoUnwrittenLanesUnderValgrind
             COMMAND ${VANTREL_VALGRIND} --error-exitcode=1 --quiet $<TARGET_FILE:dsp_tests>
                     --gtest_filter=*RunsOfFrames*:*RunsGiveTheSingleSteps*:*FourLanesGiveWhatTwoLanes*)
    set_tests_properties(DspRuns.ReadNoUnwrittenLanesUnderValgrind PROPERTIES TIMEOUT ${VANTREL_TEST_TIMEOUT})
  else()
    vantrel_missing_tool("valgrind not found: the run tests under valgrind are left out")
  endif()
endif()
