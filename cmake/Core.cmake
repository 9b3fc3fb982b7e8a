# The game core: app, ui, cards, games, online and host, as one library.
# Sources are gathered per folder; a folder's desktop entry point and
# host-only pieces live in sub-folders that are built on their own.
file(GLOB_RECURSE SOLITAIRE_CORE_SOURCES CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/app/*.cpp
  ${PROJECT_SOURCE_DIR}/ui/*.cpp
  ${PROJECT_SOURCE_DIR}/cards/*.cpp
  ${PROJECT_SOURCE_DIR}/games/*.cpp
  ${PROJECT_SOURCE_DIR}/online/*.cpp
  ${PROJECT_SOURCE_DIR}/host/*.cpp)
list(FILTER SOLITAIRE_CORE_SOURCES EXCLUDE REGEX "/app/desktop/|/host/online/")
# The JNI host needs the JDK's jni.h; without a JDK the core has no JVM side.
if(NOT JNI_FOUND)
  list(FILTER SOLITAIRE_CORE_SOURCES EXCLUDE REGEX "/host/jni/")
endif()
# The shared library's JNI entry point is not part of the static core.
list(FILTER SOLITAIRE_CORE_SOURCES EXCLUDE REGEX "/host/jni/entry/")
add_library(solitaire_core STATIC ${SOLITAIRE_CORE_SOURCES})
target_include_directories(solitaire_core PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_options(solitaire_core PRIVATE ${SOLITAIRE_WARNINGS})
target_link_libraries(solitaire_core PUBLIC engine RapidJSON::RapidJSON
  Threads::Threads)
if(JNI_FOUND)
  target_include_directories(solitaire_core SYSTEM PUBLIC ${JNI_INCLUDE_DIRS})
  target_compile_definitions(solitaire_core PUBLIC SOLITAIRE_HAVE_JNI=1)
endif()
target_compile_definitions(solitaire_core PUBLIC SOLITAIRE_RESOURCE_DIR="${SOLITAIRE_RESOURCE_DIR}")
if(JNI_FOUND)
  add_subdirectory(${PROJECT_SOURCE_DIR}/host/jni/entry ${PROJECT_BINARY_DIR}/host/jni)
endif()
