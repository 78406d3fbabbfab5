# fuzz_wav: the WAV reader's parser fed with arbitrary bytes through its memory entry.
# The reader's source is compiled into the fuzzer itself so that it carries libFuzzer's
# coverage instrumentation (libraries are built without it).
vantrel_fuzzer(fuzz_wav
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/generic/WaveDataFuzz.cpp
    ${PROJECT_SOURCE_DIR}/generic/WaveData.cpp
)
