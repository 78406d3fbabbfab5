# Shared build settings and helpers for every target of the project.

set(VANTREL_WARNINGS -Wall -Wextra)
if(VANTREL_WERROR)
  list(APPEND VANTREL_WARNINGS -Werror)
endif()
add_compile_options("$<$<COMPILE_LANGUAGE:CXX,C>:${VANTREL_WARNINGS}>")

# Fuzz builds instrument every library for coverage; only the fuzz targets link the driver.
if(VANTREL_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(VANTREL_SANITIZE)
  set(_san -fsanitize=${VANTREL_SANITIZE} -fno-omit-frame-pointer)
  if(NOT VANTREL_SANITIZE STREQUAL "thread")
    list(APPEND _san -fno-sanitize-recover=all)
  endif()
  # g++'s "undefined" leaves out float-to-int conversions that overflow (NaN or huge values
  # from a host or a user), which are undefined behaviour all the same.
  if(VANTREL_SANITIZE MATCHES "undefined")
    list(APPEND _san -fsanitize=float-cast-overflow)
  endif()
  add_compile_options(${_san})
  add_link_options(${_san})
endif()

# vantrel_library(NAME SOURCES... [LIBS ...]): a static library of one subsystem.
function(vantrel_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;PUBLIC_INCLUDES" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${ARG_PUBLIC_INCLUDES})
  if(ARG_LIBS)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  endif()
endfunction()

# Every test case gets a time limit, so a test that hangs fails instead of blocking CI. Cases
# that drive a real host take longer (and sanitizer builds run slower): they get more.
set(VANTREL_TEST_TIMEOUT 300 CACHE STRING "Seconds a test case may run before it fails")
set(VANTREL_HOST_TEST_TIMEOUT 900 CACHE STRING "Seconds a real-host test case may run before it fails")

# A tool some tests need (a real host, an independent interface description, ...) is missing:
# a warning on a developer's machine, an error in CI (CI=true), where dropping those tests
# without a word would let CI pass when it should not.
function(vantrel_missing_tool message)
  if("$ENV{CI}" STREQUAL "true")
    message(FATAL_ERROR "${message} (required in CI; tools/setup/deps.sh installs it)")
  else()
    message(WARNING "${message} (tools/setup/deps.sh installs it)")
  endif()
endfunction()

# vantrel_home_from_environment(TARGET): the program answers VANTREL_TEST_HOME, when set, as
# the current user's home folder, also to the bundle it loads (tools/home_override.cmake).
function(vantrel_home_from_environment target)
  target_link_libraries(${target} PRIVATE home_override home_from_environment ${CMAKE_DL_LIBS})
  target_link_options(${target} PRIVATE -Wl,--export-dynamic-symbol=getpwuid_r)
endfunction()

# vantrel_test(NAME SOURCES... LIBS ... [LABELS ...]): a GoogleTest executable registered with CTest.
# Tests labelled "threads" are also run under ThreadSanitizer by test.sh.
function(vantrel_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  # Every test program, and every program or host it runs, sees a temporary home folder of its
  # own (tests/TemporaryHome.h): nothing a test does reaches the real home.
  target_link_libraries(${name} PRIVATE test_home home_override ${CMAKE_DL_LIBS})
  target_link_options(${name} PRIVATE -Wl,--export-dynamic-symbol=getpwuid_r)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  if("threads" IN_LIST ARG_LABELS)
    add_dependencies(threads_tests ${name})
  endif()
  include(GoogleTest)
  # Two one-value properties: a list value would not survive test discovery.
  set(properties ENVIRONMENT "VANTREL_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
                 ENVIRONMENT_MODIFICATION "VANTREL_BINARY_DIR=set:${PROJECT_BINARY_DIR}")
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  if("hosts" IN_LIST ARG_LABELS)
    list(APPEND properties TIMEOUT ${VANTREL_HOST_TEST_TIMEOUT})
  else()
    list(APPEND properties TIMEOUT ${VANTREL_TEST_TIMEOUT})
  endif()
  gtest_discover_tests(${name} PROPERTIES ${properties} DISCOVERY_TIMEOUT 60)
endfunction()

# vantrel_fuzzer(NAME SOURCES... LIBS ...): a libFuzzer target, built only with VANTREL_FUZZ=ON.
# test.sh runs every target named fuzz_* for a bounded time.
function(vantrel_fuzzer name)
  if(NOT VANTREL_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  # A plug-in built by a target keeps its files in the target's temporary home, as in the tests.
  target_link_libraries(${name} PRIVATE test_home home_override ${CMAKE_DL_LIBS})
  target_link_options(${name} PRIVATE -Wl,--export-dynamic-symbol=getpwuid_r)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzzers)
  add_dependencies(fuzzers ${name})
endfunction()

# Umbrella targets that test.sh builds in its sanitizer trees.
add_custom_target(threads_tests)
add_custom_target(fuzzers)

# Folders shared by several modules hold one <module>.cmake file per module; the folder's
# CMakeLists.txt includes them all, in name order.
macro(vantrel_include_parts)
  file(GLOB _vantrel_parts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cmake)
  list(SORT _vantrel_parts)
  foreach(_part IN LISTS _vantrel_parts)
    include(${_part})
  endforeach()
endmacro()
