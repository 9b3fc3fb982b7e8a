# Fails when a source file includes a header from a layer it may not use.
# Run by the build (target solitaire_layer_check): cmake -DSOURCE_DIR=<tree> -P CheckLayers.cmake
#
# Each rule: a folder prefix, then the comma-separated prefixes its includes may start with.
# The first rule whose folder prefix matches a file applies. A game may include
# its own folder only among the games: what two games share lives in the kit.
# A prefix written !like/this/ is refused even where a wider one is allowed.
set(rules
  "cards/model/|cards/model/"
  "cards/solver/|cards/solver/,cards/model/"
  "cards/table/|cards/,ui/,record/,host/,engine/"
  "cards/|!cards/table/,cards/,engine/"
  "record/|record/,engine/"
  "host/online/|host/,online/,server/,record/,engine/"
  "host/|host/,record/,engine/"
  "ui/|ui/,cards/,record/,host/,engine/"
  "online/|online/,ui/,cards/,record/,host/,engine/"
  "games/|@GAME@,ui/,cards/,record/,host/,engine/"
  "menus/|menus/,games/,online/,ui/,cards/,record/,host/,engine/"
  "app/desktop/|"
  "app/|app/,menus/,games/,online/,ui/,cards/,record/,host/,engine/"
  "engine/|engine/")

file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}
  ${SOURCE_DIR}/app/*.cpp ${SOURCE_DIR}/app/*.h ${SOURCE_DIR}/menus/*.cpp ${SOURCE_DIR}/menus/*.h
  ${SOURCE_DIR}/games/*.cpp ${SOURCE_DIR}/games/*.h ${SOURCE_DIR}/online/*.cpp ${SOURCE_DIR}/online/*.h
  ${SOURCE_DIR}/ui/*.cpp ${SOURCE_DIR}/ui/*.h ${SOURCE_DIR}/cards/*.cpp ${SOURCE_DIR}/cards/*.h
  ${SOURCE_DIR}/host/*.cpp ${SOURCE_DIR}/host/*.h ${SOURCE_DIR}/record/*.cpp ${SOURCE_DIR}/record/*.h
  ${SOURCE_DIR}/engine/*.cpp ${SOURCE_DIR}/engine/*.h)

set(faults "")
foreach(file ${files})
  set(allowed "")
  set(matched FALSE)
  foreach(rule ${rules})
    string(REGEX REPLACE "\\|.*" "" folder "${rule}")
    string(LENGTH "${folder}" length)
    string(SUBSTRING "${file}" 0 ${length} head)
    if(head STREQUAL folder)
      string(REGEX REPLACE "^[^|]*\\|" "" allowed "${rule}")
      string(REPLACE "," ";" allowed "${allowed}")
      set(matched TRUE)
      break()
    endif()
  endforeach()
  if(NOT matched OR allowed STREQUAL "")
    continue()  # programs and folders outside the layers are not checked
  endif()
  if(file MATCHES "^games/([^/]+)/")
    string(REPLACE "@GAME@" "games/${CMAKE_MATCH_1}/" allowed "${allowed}")
  endif()
  file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
    if(NOT header MATCHES "/")
      continue()  # a header beside the file
    endif()
    set(ok FALSE)
    set(refused FALSE)
    foreach(prefix ${allowed})
      set(refusal FALSE)
      if(prefix MATCHES "^!")
        string(SUBSTRING "${prefix}" 1 -1 prefix)
        set(refusal TRUE)
      endif()
      string(LENGTH "${prefix}" length)
      string(SUBSTRING "${header}" 0 ${length} head)
      if(head STREQUAL prefix)
        if(refusal)
          set(refused TRUE)
        else()
          set(ok TRUE)
        endif()
      endif()
    endforeach()
    if(refused)
      set(ok FALSE)
    endif()
    if(NOT ok)
      string(APPEND faults "  ${file} includes \"${header}\"\n")
    endif()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes against the layers (see cmake/Core.cmake):\n${faults}")
endif()
