# The home-folder override of the tests (tools/home_override/HomeOverride.h): one lookup, the
# definition that reads VANTREL_TEST_HOME, linked into the tools the tests run, and the same as
# a module the real-host harness preloads into the host.
add_library(home_override OBJECT ${CMAKE_CURRENT_LIST_DIR}/home_override/HomeOverride.cpp)
target_include_directories(home_override PUBLIC ${PROJECT_SOURCE_DIR})
set_target_properties(home_override PROPERTIES POSITION_INDEPENDENT_CODE ON)

add_library(home_from_environment OBJECT ${CMAKE_CURRENT_LIST_DIR}/home_override/FromEnvironment.cpp)
target_include_directories(home_from_environment PUBLIC ${PROJECT_SOURCE_DIR})
set_target_properties(home_from_environment PROPERTIES POSITION_INDEPENDENT_CODE ON)

add_library(vantrel_home_preload MODULE $<TARGET_OBJECTS:home_override> $<TARGET_OBJECTS:home_from_environment>)
target_link_libraries(vantrel_home_preload PRIVATE ${CMAKE_DL_LIBS})
