# offline_host: renders WAV files through a built bundle via its exported factory only.
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
add_executable(offline_host
  ${CMAKE_CURRENT_LIST_DIR}/offline_host/main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/offline_host/PluginHost.cpp)
target_include_directories(offline_host PRIVATE ${PROJECT_SOURCE_DIR})
# Only the host-side block buffers of the VST 2.4 layer are used; no plug-in code is linked.
target_link_libraries(offline_host PRIVATE vst2sdk PkgConfig::SNDFILE ${CMAKE_DL_LIBS})
vantrel_home_from_environment(offline_host)
