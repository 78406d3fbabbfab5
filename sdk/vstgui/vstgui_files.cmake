# Bounded, non-blocking reading of whole files, shared by the description reader and the
# editors' own files.
target_sources(vstgui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/RegularFileReader.cpp)
