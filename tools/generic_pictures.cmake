# The pictures of the framework's UI-description editor, drawn at build time into
# ${PROJECT_BINARY_DIR}/generic_pictures/ together with the description file itself.
add_executable(generic_picture_generator ${CMAKE_CURRENT_LIST_DIR}/pictures/GenericPictures.cpp)
target_link_libraries(generic_picture_generator PRIVATE picture_painters)

set(VANTREL_GENERIC_RESOURCES_DIR ${PROJECT_BINARY_DIR}/generic_pictures CACHE INTERNAL "")
set(_generic_pictures_stamp ${PROJECT_BINARY_DIR}/generic_pictures.stamp)
add_custom_command(
  OUTPUT ${_generic_pictures_stamp}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${VANTREL_GENERIC_RESOURCES_DIR}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VANTREL_GENERIC_RESOURCES_DIR}
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:generic_picture_generator> ${VANTREL_GENERIC_RESOURCES_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/resources/Sock.uidesc ${VANTREL_GENERIC_RESOURCES_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${_generic_pictures_stamp}
  DEPENDS generic_picture_generator ${PROJECT_SOURCE_DIR}/resources/Sock.uidesc
  COMMENT "Drawing the UI-description editor's pictures")
add_custom_target(generic_pictures DEPENDS ${_generic_pictures_stamp})
