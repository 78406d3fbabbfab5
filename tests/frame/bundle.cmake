# Tests of the built bundle through its exported entries only.
vantrel_test(bundle_vst2_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/Vst2EntryTest.cpp
  LIBS ${CMAKE_DL_LIBS})
add_dependencies(bundle_vst2_tests VantrelDelay)

# Parameters set on one thread while another processes; test.sh also runs it under ThreadSanitizer.
find_package(Threads REQUIRED)
vantrel_test(bundle_vst2_threads_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/Vst2ThreadTest.cpp
  LIBS ${CMAKE_DL_LIBS} Threads::Threads
  LABELS threads)
add_dependencies(bundle_vst2_threads_tests VantrelDelay)

vantrel_test(vst2_editor_frame_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/EditorFrameTest.cpp
  LIBS vst2sdk)

# The binary-interface check is plain C and cross-checks against DPF's independent C
# declaration of the interface (Debian package dpf-source). It is left out of sanitizer builds:
# the host objects it makes in C carry no C++ type information, which the undefined-behaviour
# checker's dynamic-type check demands of every object the plug-in calls.
set(_travesty_dir /usr/share/dpf/distrho/src)
if(VANTREL_SANITIZE)
  # nothing: see above
elseif(EXISTS ${_travesty_dir}/travesty/base.h)
  add_executable(bundle_conformance ${CMAKE_CURRENT_LIST_DIR}/BundleConformance.c)
  set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/BundleConformance.c PROPERTIES LANGUAGE C)
  target_include_directories(bundle_conformance PRIVATE ${PROJECT_SOURCE_DIR})
  target_include_directories(bundle_conformance SYSTEM PRIVATE ${_travesty_dir})
  # The interface headers nest base interfaces as unnamed members.
  target_compile_options(bundle_conformance PRIVATE -std=c11 -fms-extensions)
  target_link_libraries(bundle_conformance PRIVATE ${CMAKE_DL_LIBS})
  add_dependencies(bundle_conformance VantrelDelay)
  # The bundle it loads keeps its files in a home of the build tree, not the real one.
  vantrel_home_from_environment(bundle_conformance)
  set_target_properties(bundle_conformance PROPERTIES LINKER_LANGUAGE CXX)
  add_test(NAME bundle_conformance COMMAND bundle_conformance ${VANTREL_BUNDLE_MODULE})
  set_tests_properties(bundle_conformance PROPERTIES TIMEOUT ${VANTREL_TEST_TIMEOUT}
    ENVIRONMENT "VANTREL_TEST_HOME=${CMAKE_CURRENT_BINARY_DIR}/bundle_conformance_home")
else()
  vantrel_missing_tool("dpf-source is not installed: the C conformance test of the bundle would be left out")
endif()
