# The plug-in bundle: one module serving VST 3 (GetPluginFactory, ModuleEntry, ModuleExit)
# and VST 2.4 (VSTPluginMain), laid out as
#   VantrelDelay.vst3/Contents/x86_64-linux/VantrelDelay.so and VantrelDelay.vst3/Contents/Resources/.
set(VANTREL_BUNDLE_DIR ${PROJECT_BINARY_DIR}/VantrelDelay.vst3 CACHE INTERNAL "")
set(VANTREL_BUNDLE_MODULE ${VANTREL_BUNDLE_DIR}/Contents/x86_64-linux/VantrelDelay.so CACHE INTERNAL "")

add_library(VantrelDelay MODULE
  ${CMAKE_CURRENT_LIST_DIR}/Factory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ModuleEntry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Vst2Entry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProductPlugIn.cpp)
target_include_directories(VantrelDelay PRIVATE ${PROJECT_SOURCE_DIR})
set_target_properties(VantrelDelay PROPERTIES
  PREFIX ""
  OUTPUT_NAME VantrelDelay
  LIBRARY_OUTPUT_DIRECTORY ${VANTREL_BUNDLE_DIR}/Contents/x86_64-linux
  CXX_VISIBILITY_PRESET hidden
  VISIBILITY_INLINES_HIDDEN ON
  LINK_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/bundle.exports)
# Only the four entries are exported; -Bsymbolic keeps our own calls inside the module even
# when the host exports symbols of the same name.
target_link_options(VantrelDelay PRIVATE
  -Wl,--version-script=${CMAKE_CURRENT_LIST_DIR}/bundle.exports -Wl,-Bsymbolic)
# clang links the sanitizer runtimes into executables only, leaving them undefined here.
if(NOT (VANTREL_SANITIZE AND CMAKE_CXX_COMPILER_ID MATCHES "Clang"))
  target_link_options(VantrelDelay PRIVATE -Wl,--no-undefined)
endif()

# The libraries and the pictures come from folders configured after this one.
function(_vantrel_finish_bundle)
  foreach(lib frame_vst3 editor_window engine editor widgets widgets_core vst3gui vstgui_x11 vstgui generic frame_core vst2sdk vst3sdk)
    if(TARGET ${lib})
      target_link_libraries(VantrelDelay PRIVATE ${lib})
    endif()
  endforeach()
  set(resources ${VANTREL_BUNDLE_DIR}/Contents/Resources)
  set(copy_pictures "")
  if(TARGET pictures)
    set(copy_pictures COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_BINARY_DIR}/pictures ${resources})
  endif()
  add_custom_target(VantrelDelay_resources ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${resources}
    ${copy_pictures}
    COMMENT "Filling the bundle's resource folder")
  if(TARGET pictures)
    add_dependencies(VantrelDelay_resources pictures)
  endif()
  add_dependencies(VantrelDelay VantrelDelay_resources)
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _vantrel_finish_bundle)
