# Transfer records, text helpers, cp1252 files and the generic planner's
# text files: QtCore only, so the writers run in tests without a screen.
file(GLOB NUVRA_FORMATS_TEXT_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/text/*.cpp ${CMAKE_CURRENT_LIST_DIR}/text/*.h
  ${CMAKE_CURRENT_LIST_DIR}/records/*.cpp ${CMAKE_CURRENT_LIST_DIR}/records/*.h
  ${CMAKE_CURRENT_LIST_DIR}/generic/*.cpp ${CMAKE_CURRENT_LIST_DIR}/generic/*.h)
add_library(nuvra_formats_text STATIC ${NUVRA_FORMATS_TEXT_SOURCES})
target_include_directories(nuvra_formats_text PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(nuvra_formats_text PUBLIC nuvra_frame_core nuvra_console_core Qt6::Core)
