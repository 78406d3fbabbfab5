# The bundle's pictures: a generator that draws every key of the editor's resource table,
# run at build time into ${PROJECT_BINARY_DIR}/pictures/, and a contact sheet to look at them.

find_package(PkgConfig REQUIRED)
pkg_check_modules(VANTREL_PICTURES_CAIRO REQUIRED IMPORTED_TARGET GLOBAL cairo)
pkg_check_modules(VANTREL_PICTURES_FONTCONFIG REQUIRED IMPORTED_TARGET GLOBAL fontconfig)
find_package(Threads REQUIRED)

add_library(picture_painters STATIC
  ${CMAKE_CURRENT_LIST_DIR}/pictures/Paint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pictures/KnobPainter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pictures/ControlPainters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pictures/PanelPainters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pictures/PictureCatalog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pictures/PictureWriter.cpp)
target_include_directories(picture_painters PUBLIC ${PROJECT_SOURCE_DIR})
# The generator runs on every build of the tree: keep it quick in unoptimised trees too.
target_compile_options(picture_painters PRIVATE -O2)
target_link_libraries(picture_painters
  PUBLIC editor_resources PkgConfig::VANTREL_PICTURES_CAIRO Threads::Threads)

add_executable(picture_generator ${CMAKE_CURRENT_LIST_DIR}/pictures/GeneratorMain.cpp)
target_link_libraries(picture_generator PRIVATE picture_painters PkgConfig::VANTREL_PICTURES_FONTCONFIG)

add_executable(contact_sheet ${CMAKE_CURRENT_LIST_DIR}/pictures/ContactSheet.cpp)
target_link_libraries(contact_sheet PRIVATE picture_painters)

add_executable(window_mockup ${CMAKE_CURRENT_LIST_DIR}/pictures/WindowMockup.cpp)
target_link_libraries(window_mockup PRIVATE picture_painters)

set(VANTREL_PICTURES_DIR ${PROJECT_BINARY_DIR}/pictures)
# cairo is not instrumented for ThreadSanitizer, which then reports its internal locking as
# races: a thread-sanitized tree draws its pictures on one thread.
set(_pictures_threads 3)
if(VANTREL_SANITIZE STREQUAL "thread")
  set(_pictures_threads 1)
endif()
set(_pictures_stamp ${PROJECT_BINARY_DIR}/pictures.stamp)
add_custom_command(
  OUTPUT ${_pictures_stamp}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${VANTREL_PICTURES_DIR}
  # fontconfig keeps its caches for the life of a process; a sanitizer build of this build
  # tool must not fail on them.
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:picture_generator> ${VANTREL_PICTURES_DIR} ${_pictures_threads}
  COMMAND ${CMAKE_COMMAND} -E touch ${_pictures_stamp}
  DEPENDS picture_generator
  COMMENT "Drawing the editor's pictures into ${VANTREL_PICTURES_DIR}"
  VERBATIM)
add_custom_target(pictures ALL DEPENDS ${_pictures_stamp})
