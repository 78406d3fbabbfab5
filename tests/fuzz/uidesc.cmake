# libFuzzer target: the UI description reader and the generic editor's view building fed with
# arbitrary description files. Seeds: the shipped description and small fixtures.
vantrel_fuzzer(fuzz_uidesc
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/UIDescriptionFuzzer.cpp
  LIBS generic_editor)
