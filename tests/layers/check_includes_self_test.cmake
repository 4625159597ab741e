cmake_minimum_required(VERSION 3.20)
# The include check fails on a planted fault. Run as
#   cmake -DPARTS_FILE=<build>/layers/parts.cmake -DWORK_DIR=<a scratch folder> -P check_includes_self_test.cmake
# Plants a tree with a gdi file that includes the window core above it and
# an app/ file that includes an inner header, runs check_includes.cmake on it
# and fails unless the check fails naming both.

file(REMOVE_RECURSE ${WORK_DIR})
file(WRITE ${WORK_DIR}/platform/types.h "#pragma once\n")
file(WRITE ${WORK_DIR}/platform/gdi/planted_upward.cpp
     "#include \"platform/types.h\"\n#include \"platform/user/core/window_tree.h\"\n")
file(WRITE ${WORK_DIR}/app/planted_inner.cpp
     "#include \"platform/api/embedding.h\"\n#include \"platform/gdi/dc.h\"\n")

execute_process(
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${WORK_DIR} -DPARTS_FILE=${PARTS_FILE}
          -P ${CMAKE_CURRENT_LIST_DIR}/check_includes.cmake
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(REMOVE_RECURSE ${WORK_DIR})

set(expected
  "platform/gdi/planted_upward.cpp: \"platform/user/core/window_tree.h\" (reaches user/core)"
  "app/planted_inner.cpp: \"platform/gdi/dc.h\" (an inner header")
if(result EQUAL 0)
  message(FATAL_ERROR "The include check passed a tree with planted faults:\n${output}")
endif()
foreach(line IN LISTS expected)
  string(FIND "${output}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "The include check did not name the planted fault ${line}:\n${output}")
  endif()
endforeach()
message(STATUS "The include check fails on the planted faults:\n${output}")
