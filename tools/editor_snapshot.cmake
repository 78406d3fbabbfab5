# editor_snapshot: opens a built bundle's editor without a window and writes it to PNG, through
# the bundle's exported factory only.
add_executable(editor_snapshot
  ${CMAKE_CURRENT_LIST_DIR}/editor_snapshot/main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/offline_host/PluginHost.cpp)
target_include_directories(editor_snapshot PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(editor_snapshot PRIVATE vst2sdk ${CMAKE_DL_LIBS})
add_dependencies(editor_snapshot VantrelDelay)
vantrel_home_from_environment(editor_snapshot)
