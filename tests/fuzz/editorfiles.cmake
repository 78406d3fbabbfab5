# fuzz_preset and fuzz_prefs: the preset-file and preferences readers fed with arbitrary
# bytes. The readers' sources are compiled into each fuzzer so that they carry libFuzzer's
# coverage instrumentation (libraries are built without it).
vantrel_fuzzer(fuzz_preset
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/PresetFuzzer.cpp
    ${PROJECT_SOURCE_DIR}/editor/DelayPresetFile.cpp
    ${PROJECT_SOURCE_DIR}/sdk/vstgui/Utf8Text.cpp
  LIBS editor_files)
vantrel_fuzzer(fuzz_prefs
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/PrefsFuzzer.cpp
    ${PROJECT_SOURCE_DIR}/editor/DelayPreferences.cpp
  LIBS editor_files)
