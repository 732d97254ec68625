# PathFind and Roadnet export files: QtCore only, so the writers run in
# tests and benches without a screen.
file(GLOB NUVRA_FORMATS_PLANNER_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/pathfind/*.cpp ${CMAKE_CURRENT_LIST_DIR}/pathfind/*.h
  ${CMAKE_CURRENT_LIST_DIR}/roadnet/*.cpp ${CMAKE_CURRENT_LIST_DIR}/roadnet/*.h)
add_library(nuvra_formats_planner STATIC ${NUVRA_FORMATS_PLANNER_SOURCES})
target_include_directories(nuvra_formats_planner PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(nuvra_formats_planner PUBLIC nuvra_formats_text nuvra_console_core nuvra_frame_core Qt6::Core)
