# Tests of the framework's sample classes. libsndfile serves only as an independent WAV oracle.
pkg_check_modules(GENERIC_TESTS_SNDFILE REQUIRED IMPORTED_TARGET sndfile)

vantrel_test(generic_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/FrameworkDspTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/JoystickProgramTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ResonantLPFTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WaveDataTest.cpp
  LIBS generic PkgConfig::GENERIC_TESTS_SNDFILE
)
# The fuzzer's seed files are checked to stay valid WAVs.
target_compile_definitions(generic_tests PRIVATE GENERIC_WAV_SEEDS_DIR="${PROJECT_SOURCE_DIR}/tests/fuzz/seeds/wav")

vantrel_test(generic_bitmaps_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/VSTGUIHelperTest.cpp
  LIBS generic_bitmaps
)
