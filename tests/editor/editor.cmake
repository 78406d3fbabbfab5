# The editor's resource table and the pictures generated for it.
vantrel_test(editor_pictures_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PicturesTest.cpp
  LIBS editor PkgConfig::VANTREL_PICTURES_CAIRO)
target_compile_definitions(editor_pictures_tests
  PRIVATE VANTREL_PICTURES_DIR="${PROJECT_BINARY_DIR}/pictures")
if(TARGET pictures)
  add_dependencies(editor_pictures_tests pictures)
endif()

vantrel_test(editor_helper_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/DelayHelperTest.cpp
  LIBS editor)
