# The game core, one static library per layer. A layer links only the layers
# below it, and the layer check (cmake/CheckLayers.cmake) fails the build when
# a source includes a header of a layer it may not use. Top to bottom:
#
#   app        start-up, splash, cross-promotion screen
#   menus      main menu, more games: they choose and create the games
#   games      one folder per game; a game never includes another game
#   online     requests, replies and the online screens
#   kit        the base layer, the dialogs (ui/) and the table kit (cards/table/)
#   cards      card records, piles, deck, shuffle, dealing, undo records
#   model      the rendering-free card model (cards/model/) and the solver over it
#              (cards/solver/): the standard library only
#   host       the host bridge
#   record     the game data record and the sound switches
#   engine     the 2D engine
#
# A folder's desktop entry point and host-only pieces live in sub-folders that
# are built on their own (app/desktop, host/online).
set(SOLITAIRE_LAYER_LIBS "")

# solitaire_layer(<target> DIRS <dir[/**]>... LINKS <targets>...): the .cpp files
# of each dir (dir/** takes its sub-folders too) as one static library.
function(solitaire_layer target)
  cmake_parse_arguments(ARG "" "" "DIRS;EXCLUDE;LINKS" ${ARGN})
  set(sources "")
  foreach(dir ${ARG_DIRS})
    if(dir MATCHES "/\\*\\*$")
      string(REGEX REPLACE "/\\*\\*$" "" dir "${dir}")
      file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    else()
      file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    endif()
    list(APPEND sources ${found})
  endforeach()
  foreach(regex ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "${regex}")
  endforeach()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_compile_options(${target} PRIVATE ${SOLITAIRE_WARNINGS})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_LINKS})
    add_dependencies(${target} solitaire_layer_check)
    set(SOLITAIRE_LAYER_LIBS ${SOLITAIRE_LAYER_LIBS} ${target} PARENT_SCOPE)
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_LINKS})
  endif()
endfunction()

# Runs before any layer compiles, on every build.
add_custom_target(solitaire_layer_check
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake
  COMMENT "Checking that every include follows the layers"
  VERBATIM)

solitaire_layer(solitaire_record DIRS record LINKS engine)
# The JNI host needs the JDK's jni.h; without a JDK the core has no JVM side.
# The shared library's JNI entry point is not part of the static core.
set(host_excluded "/host/online/" "/host/jni/entry/")
if(NOT JNI_FOUND)
  list(APPEND host_excluded "/host/jni/")
endif()
solitaire_layer(solitaire_host DIRS host/** EXCLUDE ${host_excluded}
  LINKS solitaire_record engine RapidJSON::RapidJSON Threads::Threads)
if(JNI_FOUND)
  target_include_directories(solitaire_host SYSTEM PUBLIC ${JNI_INCLUDE_DIRS})
  target_compile_definitions(solitaire_host PUBLIC SOLITAIRE_HAVE_JNI=1)
endif()
solitaire_layer(solitaire_model DIRS cards/model/**)
solitaire_layer(solitaire_solver DIRS cards/solver/** LINKS solitaire_model Threads::Threads)
solitaire_layer(solitaire_cards DIRS cards LINKS solitaire_model engine)
solitaire_layer(solitaire_kit DIRS ui/** cards/table/**
  LINKS solitaire_cards solitaire_solver solitaire_host solitaire_record engine RapidJSON::RapidJSON)
solitaire_layer(solitaire_online DIRS online/** LINKS solitaire_kit solitaire_host engine RapidJSON::RapidJSON)
solitaire_layer(solitaire_games DIRS games/** LINKS solitaire_kit RapidJSON::RapidJSON)
solitaire_layer(solitaire_menus DIRS menus/** LINKS solitaire_games solitaire_online solitaire_kit)
solitaire_layer(solitaire_app DIRS app EXCLUDE "/app/desktop/" LINKS solitaire_menus)
target_compile_definitions(solitaire_app PUBLIC SOLITAIRE_RESOURCE_DIR="${SOLITAIRE_RESOURCE_DIR}")

# The whole core, for the programs and tests.
add_library(solitaire_core INTERFACE)
target_link_libraries(solitaire_core INTERFACE solitaire_app)
if(JNI_FOUND)
  add_subdirectory(${PROJECT_SOURCE_DIR}/host/jni/entry ${PROJECT_BINARY_DIR}/host/jni)
endif()
