# The fast log2 / 2^x pair shared by the host parameters, the processor and the editor's controls.
vantrel_library(frame_fastmath
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/FastMath.cpp)
