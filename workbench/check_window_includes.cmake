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

# The include probes build, and each violation (target:header) fails to
# build because its header is not found. The compiler runs in the C locale:
# its message is matched as text.
set(_c_locale ${CMAKE_COMMAND} -E env LC_ALL=C)
execute_process(COMMAND ${_c_locale} ${CMAKE_COMMAND} --build ${BUILD} --target wb_include_probes
                RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "A window library finds headers it must not (or misses its own):\n${_out}")
endif()
foreach(_case ${VIOLATIONS})
  string(REPLACE ":" ";" _pair ${_case})
  list(GET _pair 0 _target)
  list(GET _pair 1 _header)
  execute_process(COMMAND ${_c_locale} ${CMAKE_COMMAND} --build ${BUILD} --target ${_target}
                  RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
  if(_rc EQUAL 0)
    message(FATAL_ERROR "${_target} builds although it includes ${_header}")
  endif()
  string(REPLACE "." "\\." _pattern ${_header})
  if(NOT _out MATCHES "${_pattern}: No such file|'${_pattern}' file not found")
    message(FATAL_ERROR "${_target} fails for another reason than ${_header}:\n${_out}")
  endif()
  message(STATUS "${_target}: ${_header} not found, as it must be")
endforeach()
