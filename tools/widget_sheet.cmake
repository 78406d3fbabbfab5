# widget_sheet: renders every control of the widget kit in several states, at scale 1 and 2, into
# PNG files for a human to look at (widget_sheet <output folder> [<pictures folder>]).
add_executable(widget_sheet ${CMAKE_CURRENT_LIST_DIR}/widget_sheet/WidgetSheet.cpp)
target_link_libraries(widget_sheet PRIVATE widgets)
