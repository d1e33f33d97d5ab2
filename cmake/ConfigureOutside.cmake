# Run by a test (cmake -P): configures the outside project of cmake/outside
# twice, once adding this source tree with add_subdirectory and once adding
# only its common/ and thermo/ folders; each time builds its program on the
# engine (JOBS jobs, through the compiler LAUNCHER of the tree's build if
# it has one) and runs it.
file(REMOVE_RECURSE ${WORK})
set(_launcher "")
if(LAUNCHER)
  set(_launcher "-DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER}")
endif()
foreach(_case tree engine)
  set(_dir ${WORK}/${_case})
  if(_case STREQUAL "engine")
    set(_only ON)
  else()
    set(_only OFF)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${OUTSIDE} -B ${_dir} -G ${GENERATOR}
                          -DOSTREL_SOURCE=${SOURCE} -DCMAKE_BUILD_TYPE=RelWithDebInfo
                          -DOUTSIDE_ENGINE_ONLY=${_only} ${_launcher}
                  RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "The outside project (${_case}) does not configure:\n${_out}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${_dir} --target outside_user --parallel ${JOBS}
                  RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "The outside project (${_case}) does not build:\n${_out}")
  endif()
  execute_process(COMMAND ${_dir}/outside_user
                  RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "The outside project's program (${_case}) fails:\n${_out}")
  endif()
  message(STATUS "outside project (${_case}): ${_out}")
endforeach()
