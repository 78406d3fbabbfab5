# A test-only bundle around the sample filter, whose host view is the UI-description editor:
#   ResonantLPF.vst3/Contents/x86_64-linux/ResonantLPF.so and ResonantLPF.vst3/Contents/Resources/.
# It is built for the tests and never installed.
set(VANTREL_RESONANTLPF_BUNDLE_DIR ${PROJECT_BINARY_DIR}/ResonantLPF.vst3 CACHE INTERNAL "")

add_library(ResonantLPF MODULE
  ${CMAKE_CURRENT_LIST_DIR}/ResonantLPFBundle.cpp
  ${PROJECT_SOURCE_DIR}/frame/Factory.cpp
  ${PROJECT_SOURCE_DIR}/frame/ModuleEntry.cpp
  ${PROJECT_SOURCE_DIR}/frame/Vst2Entry.cpp)
target_include_directories(ResonantLPF PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(ResonantLPF PRIVATE generic_editor frame_vst3 vstgui_x11 vst2sdk)
set_target_properties(ResonantLPF PROPERTIES
  PREFIX ""
  LIBRARY_OUTPUT_DIRECTORY ${VANTREL_RESONANTLPF_BUNDLE_DIR}/Contents/x86_64-linux
  CXX_VISIBILITY_PRESET hidden
  VISIBILITY_INLINES_HIDDEN ON
  LINK_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/resonantlpf_bundle.exports)
target_link_options(ResonantLPF PRIVATE
  -Wl,--version-script=${CMAKE_CURRENT_LIST_DIR}/resonantlpf_bundle.exports -Wl,-Bsymbolic)
if(NOT (VANTREL_SANITIZE AND CMAKE_CXX_COMPILER_ID MATCHES "Clang"))
  target_link_options(ResonantLPF PRIVATE -Wl,--no-undefined)
endif()
add_custom_target(ResonantLPF_resources
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VANTREL_RESONANTLPF_BUNDLE_DIR}/Contents/Resources
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_BINARY_DIR}/generic_pictures
          ${VANTREL_RESONANTLPF_BUNDLE_DIR}/Contents/Resources
  DEPENDS generic_pictures
  COMMENT "Filling the sample filter bundle's resource folder")
add_dependencies(ResonantLPF ResonantLPF_resources)
