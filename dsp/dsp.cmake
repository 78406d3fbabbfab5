# DSP building blocks: plain double-precision modules, no host or GUI dependencies.
vantrel_library(dsp
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DelayLine.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReversibleDelay.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SVFModule.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BiQuadModule.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AllPass.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WTOscillator.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LFO.cpp
    ${CMAKE_CURRENT_LIST_DIR}/EnvelopeDetector.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DynamicsProcessor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Phaser.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ModFilter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ModDelay.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DelayAPF.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Diffusion.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Lanes.cpp
)
# The per-sample paths run millions of times a second: optimised builds compile them at -O3.
# Contraction stays off so that results do not depend on whether the target has fused multiply-add.
target_compile_options(dsp PRIVATE "$<$<CONFIG:Release,RelWithDebInfo>:-O3;-ffp-contract=off>")
# Functions of the library may be inlined into each other although it is built position-independent
# (for the plug-in): nothing replaces them at load time.
target_compile_options(dsp PRIVATE -fno-semantic-interposition)
# g++ notes that four-lane vector values would pass differently between functions built with and
# without AVX. In the library's headers they pass only between templates that are always inlined
# (dsp/Lanes.h), so the note never applies: it is off for the code that compiles those headers.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(dsp PUBLIC -Wno-psabi)
endif()
