cmake_minimum_required(VERSION 3.20)
# Checks that includes point down the layers. Run as
#   cmake -DSOURCE_DIR=<top of the sources> -DPARTS_FILE=<build>/layers/parts.cmake -P check_includes.cmake
# and prints every include that reaches a layer its file may not reach.
#
# The platform's parts and their links come from PARTS_FILE, which
# platform/CMakeLists.txt writes, lowest part first. A part links only parts
# below it; a file of a part (the files of its folder, not of the folders of
# other parts in it) may include the API headers, its own part's headers and
# those of the parts it links, directly or through them. The facade (api)
# is the part on top.
#
# The program's entries (app/, and web/ for the page) include the API
# headers, the platform's embedding header, the system's own headers and
# their own; no SDL or X11, which are the hosts'. The system's own folders include the C library, the
# API headers and each other only.

include(${PARTS_FILE})

set(system_folders saver framework password settings resources)
# The C library's headers are all of the language the system's code uses.
set(c_headers assert.h ctype.h limits.h stdarg.h stddef.h stdint.h stdio.h stdlib.h string.h)
set(embedding_header platform/api/embedding.h)

# The API headers: platform/*.h.
file(GLOB api_headers RELATIVE ${SOURCE_DIR}/platform ${SOURCE_DIR}/platform/*.h)

set(faults "")

# What each part may include: itself and all it links, through its links.
set(seen "")
foreach(part IN LISTS part_folders)
  string(REPLACE "/" "_" name ${part})
  set(reach_${name} ${part})
  foreach(link IN LISTS part_links_${name})
    if(NOT link IN_LIST seen)
      string(APPEND faults "platform/${part}: links ${link}, which is not below it\n")
      continue()
    endif()
    string(REPLACE "/" "_" link_name ${link})
    list(APPEND reach_${name} ${reach_${link_name}})
  endforeach()
  list(REMOVE_DUPLICATES reach_${name})
  list(APPEND seen ${part})
endforeach()

# The layer an included "platform/..." path belongs to: the API headers, the
# part of the deepest part folder it lies in, or unknown.
function(layer_of path out)
  string(REGEX REPLACE "^platform/" "" inner "${path}")
  if(inner IN_LIST api_headers)
    set(${out} api_headers PARENT_SCOPE)
    return()
  endif()
  set(found unknown)
  set(longest 0)
  foreach(part IN LISTS part_folders)
    string(LENGTH "${part}" length)
    if(inner MATCHES "^${part}/[^/]+$" AND length GREATER longest)
      set(found ${part})
      set(longest ${length})
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# kind: part (with the parts `allowed`), app (an entry, with the folders
# `allowed`) or system.
function(check_file file kind allowed)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include")
  file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
  foreach(line IN LISTS lines)
    if(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
      set(path ${CMAKE_MATCH_1})
      if(kind STREQUAL "system" AND NOT path IN_LIST c_headers)
        string(APPEND faults "${shown}: <${path}> (the system's code includes the C library and the platform's API only)\n")
      elseif(kind STREQUAL "app" AND path MATCHES "^(SDL|X11/)")
        string(APPEND faults "${shown}: <${path}> (a library of the hosts, which app/ reaches through the platform)\n")
      endif()
      continue()
    endif()
    if(NOT line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      continue()
    endif()
    set(path ${CMAKE_MATCH_1})
    string(REGEX MATCH "^[a-z_]+" top "${path}")
    if(path MATCHES "^platform/")
      layer_of(${path} layer)
      if(layer STREQUAL "api_headers")
        continue()
      endif()
      if(kind STREQUAL "app")
        if(NOT path STREQUAL embedding_header)
          string(APPEND faults "${shown}: \"${path}\" (an inner header: app/ includes ${embedding_header} and the API headers)\n")
        endif()
      elseif(kind STREQUAL "system" OR NOT layer IN_LIST allowed)
        string(APPEND faults "${shown}: \"${path}\" (reaches ${layer})\n")
      endif()
    elseif(top IN_LIST system_folders)
      if(kind STREQUAL "part")
        string(APPEND faults "${shown}: \"${path}\" (the platform includes nothing of the system)\n")
      endif()
    elseif(NOT (kind STREQUAL "app" AND top IN_LIST allowed))
      string(APPEND faults "${shown}: \"${path}\" (not a header of its layers)\n")
    endif()
  endforeach()
  set(faults "${faults}" PARENT_SCOPE)
endfunction()

foreach(part IN LISTS part_folders)
  string(REPLACE "/" "_" name ${part})
  file(GLOB files ${SOURCE_DIR}/platform/${part}/*.h ${SOURCE_DIR}/platform/${part}/*.cpp)
  foreach(file IN LISTS files)
    check_file(${file} part "${reach_${name}}")
  endforeach()
endforeach()

# Every folder of the platform with sources is a part.
file(GLOB_RECURSE platform_files RELATIVE ${SOURCE_DIR}/platform
     ${SOURCE_DIR}/platform/*/*.h ${SOURCE_DIR}/platform/*/*.cpp)
foreach(file IN LISTS platform_files)
  get_filename_component(folder ${file} DIRECTORY)
  if(NOT folder IN_LIST part_folders)
    string(APPEND faults "platform/${file}: in a folder that is no part\n")
  endif()
endforeach()

# The entries: app/ includes its own headers, the page's entry (web/) its
# own and app/'s.
file(GLOB app_files ${SOURCE_DIR}/app/*.h ${SOURCE_DIR}/app/*.cpp)
foreach(file IN LISTS app_files)
  check_file(${file} app "app")
endforeach()
file(GLOB web_files ${SOURCE_DIR}/web/*.h ${SOURCE_DIR}/web/*.cpp)
foreach(file IN LISTS web_files)
  check_file(${file} app "app;web")
endforeach()

foreach(folder IN LISTS system_folders)
  file(GLOB files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(file IN LISTS files)
    check_file(${file} system "")
  endforeach()
endforeach()

if(faults)
  # A notice is printed as it is, one fault a line.
  message(NOTICE "Includes that do not point down the layers:\n${faults}")
  message(FATAL_ERROR "The includes do not point down the layers.")
endif()
message(STATUS "Every include points down the layers.")
