# Run by a test (cmake -P): the include probes of PROBES build, and each
# violation (target:header) fails to build because its header is not found.
# The compiler runs in the C locale: its message is matched as text.
set(_c_locale ${CMAKE_COMMAND} -E env LC_ALL=C)
execute_process(COMMAND ${_c_locale} ${CMAKE_COMMAND} --build ${BUILD} --target ${PROBES}
                RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "A library finds headers it must not (or misses its own):\n${_out}")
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
