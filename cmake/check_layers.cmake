# Checks that the folders of recio/src include one another in one direction only: a
# file includes headers of its own folder, of the folders below it and the public
# headers (recio.h, recio/), never of a folder above it, so no two folders include
# each other. Run as: cmake -DSOURCE_DIR=<repository> -P check_layers.cmake

# The folders from the lowest up; c_abi.cpp, in recio/src itself, lies above them all.
set(layers host channels text units statement unformatted free_format edited internal namelist)

# Includes that still go up, as "from>to". Each one is a cycle still to be taken apart;
# the check fails when one is no longer needed, so that the list only shrinks.
set(upward
  # OPEN and the other unit operations decide their errors by the statement's rule
  # and name the unit in the fatal report through the statement.
  "units>statement"
  # The statement record holds the cache of compiled formats, and the end after a
  # failure finishes an edited read's record as the walk does.
  "statement>edited"
  # The free-format read asks the namelist grammar where an item's values end.
  "free_format>namelist")

set(src "${SOURCE_DIR}/recio/src")
list(LENGTH layers top)
set(failures "")
set(used "")
file(GLOB_RECURSE files RELATIVE "${src}" "${src}/*.h" "${src}/*.cpp")
foreach(file IN LISTS files)
  get_filename_component(folder "${file}" DIRECTORY)
  if(folder STREQUAL "")
    set(from_rank ${top})
    set(folder ".")
  else()
    list(FIND layers "${folder}" from_rank)
    if(from_rank EQUAL -1)
      string(APPEND failures "\n  ${file}: the folder ${folder} has no place in the layers")
      continue()
    endif()
  endif()
  file(STRINGS "${src}/${file}" includes REGEX "^#include \"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"([^\"]*)\".*" "\\1" header "${line}")
    if(header MATCHES "/")
      string(REGEX REPLACE "/.*" "" to "${header}")
    elseif(EXISTS "${src}/${folder}/${header}")
      set(to "${folder}")
    else()
      set(to "recio")  # recio.h and the headers beside it
    endif()
    if(to STREQUAL "recio" OR to STREQUAL folder)
      continue()
    endif()
    list(FIND layers "${to}" to_rank)
    if(to_rank EQUAL -1)
      string(APPEND failures "\n  ${file}: ${header} is in no folder of the layers")
    elseif(to_rank GREATER from_rank)
      list(FIND upward "${folder}>${to}" known)
      if(known EQUAL -1)
        string(APPEND failures "\n  ${file} includes ${header}: ${to} lies above ${folder}")
      else()
        list(APPEND used "${folder}>${to}")
      endif()
    endif()
  endforeach()
endforeach()
foreach(pair IN LISTS upward)
  list(FIND used "${pair}" known)
  if(known EQUAL -1)
    string(APPEND failures "\n  ${pair} no longer goes up: take it out of the list in check_layers.cmake")
  endif()
endforeach()
if(NOT failures STREQUAL "")
  message(FATAL_ERROR "Includes against the layers:${failures}")
endif()
