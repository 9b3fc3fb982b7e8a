# The third-party libraries of the browser build, under the names the desktop
# build finds them by, so that the same layer targets link them. SDL2 and its
# companions are the static libraries web/build-libs.sh makes from Debian's
# source packages (SOLITAIRE_WEB_LIBS: its prefix folder). Never -lSDL2: that
# would select emscripten's own SDL port, which downloads itself.
set(SOLITAIRE_WEB_LIBS "" CACHE PATH "The prefix of the libraries web/build-libs.sh built")
if(NOT EXISTS "${SOLITAIRE_WEB_LIBS}/lib/libSDL2.a" OR NOT EXISTS "${SOLITAIRE_WEB_LIBS}/lib/libsodium.a")
  message(FATAL_ERROR "SOLITAIRE_WEB_LIBS must name the folder web/build-libs.sh filled (no lib/libSDL2.a in \"${SOLITAIRE_WEB_LIBS}\")")
endif()

# Every object of a program with threads uses shared memory.
add_compile_options(-pthread)
add_link_options(-pthread)

function(solitaire_web_library name)
  add_library(${name} INTERFACE IMPORTED)
  set(files "")
  foreach(library ${ARGN})
    list(APPEND files ${SOLITAIRE_WEB_LIBS}/lib/${library})
  endforeach()
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${SOLITAIRE_WEB_LIBS}/include/SDL2;${SOLITAIRE_WEB_LIBS}/include"
    INTERFACE_LINK_LIBRARIES "${files}")
endfunction()

solitaire_web_library(PkgConfig::SDL2 libSDL2.a)
solitaire_web_library(PkgConfig::SDL2_IMAGE libSDL2_image.a)
solitaire_web_library(PkgConfig::SDL2_TTF libSDL2_ttf.a libfreetype.a)
solitaire_web_library(PkgConfig::SDL2_MIXER libSDL2_mixer.a)
solitaire_web_library(PkgConfig::SODIUM libsodium.a)
# The runner's PNG writer and the SQLite store are not part of the page.
add_library(PkgConfig::PNG INTERFACE IMPORTED)
add_library(PkgConfig::SQLITE3 INTERFACE IMPORTED)
add_library(Threads::Threads INTERFACE IMPORTED)

# RapidJSON is headers only: Debian's copy serves the browser build too, copied
# into the build tree (-I/usr/include would put the host's C headers before
# emscripten's).
find_path(SOLITAIRE_RAPIDJSON_INCLUDE rapidjson/document.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH REQUIRED)
file(COPY ${SOLITAIRE_RAPIDJSON_INCLUDE}/rapidjson DESTINATION ${PROJECT_BINARY_DIR}/rapidjson-include)
add_library(RapidJSON::RapidJSON INTERFACE IMPORTED)
set_target_properties(RapidJSON::RapidJSON PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${PROJECT_BINARY_DIR}/rapidjson-include")
