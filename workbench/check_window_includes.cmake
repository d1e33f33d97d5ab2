# No file of the workbench outside shell/ (the composition root) includes a
# header of shell/; the tests and main.cpp, which build the whole program, may.
file(GLOB_RECURSE _sources ${WORKBENCH}/*.cpp ${WORKBENCH}/*.h)
set(_offences "")
foreach(_f ${_sources})
  file(RELATIVE_PATH _rel ${WORKBENCH} ${_f})
  if(_rel MATCHES "^(shell|tests)/" OR _rel STREQUAL "main.cpp")
    continue()
  endif()
  file(STRINGS ${_f} _lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]workbench/shell/")
  foreach(_l ${_lines})
    string(APPEND _offences "  workbench/${_rel}: ${_l}\n")
  endforeach()
endforeach()
if(_offences)
  message(FATAL_ERROR "Only the shell and the tests include headers of workbench/shell/:\n${_offences}")
endif()

# The include probes build and the violations do not.
set(PROBES wb_include_probes)
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/CheckIncludes.cmake)
