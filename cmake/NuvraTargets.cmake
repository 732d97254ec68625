# nuvra_library(<name> [SHARED] SOURCES <files...> [DEPENDS <targets...>] [PRIVATE_DEPENDS <targets...>])
# A library of the plug-in: its sources named here, its includes rooted at
# src/ ("frame/core/rowset.h"), static and position-independent unless SHARED.
function(nuvra_library name)
  cmake_parse_arguments(ARG "SHARED" "" "SOURCES;DEPENDS;PRIVATE_DEPENDS" ${ARGN})
  if(ARG_SHARED)
    add_library(${name} SHARED ${ARG_SOURCES})
  else()
    add_library(${name} STATIC ${ARG_SOURCES})
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE_DEPENDS})
endfunction()

# nuvra_planner(<name> SOURCES <files...> [DEPENDS <targets...>])
# A route planner's library, nuvra_planner_<name>; nuvra_planners links every
# one declared so, so a new planner is its folder and this one call.
function(nuvra_planner name)
  nuvra_library(nuvra_planner_${name} ${ARGN})
  set_property(GLOBAL APPEND PROPERTY NUVRA_PLANNERS nuvra_planner_${name})
endfunction()

# nuvra_test(<name> SOURCES <files...> DEPENDS <targets...>)
# A Qt Test executable run by CTest, offscreen, against the test cluster.
function(nuvra_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE nuvra_testsupport ${ARG_DEPENDS})
  target_compile_definitions(${name} PRIVATE NUVRA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             NUVRA_BINARY_DIR="${PROJECT_BINARY_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  # Folders the windows remember go to the build tree, not the user's settings.
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config;LC_ALL=C.UTF-8" TIMEOUT 300)
endfunction()

# nuvra_bench(<name> SOURCES <files...> DEPENDS <targets...>)
function(nuvra_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS})
endfunction()
