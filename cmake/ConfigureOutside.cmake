# Run by a test (cmake -P): configures the outside project of cmake/outside,
# which adds this source tree with add_subdirectory, builds its program on the
# engine and runs it.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${OUTSIDE} -B ${WORK} -G ${GENERATOR}
                        -DOSTREL_SOURCE=${SOURCE} -DCMAKE_BUILD_TYPE=RelWithDebInfo
                RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "The outside project does not configure:\n${_out}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK} --target outside_user
                RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "The outside project does not build:\n${_out}")
endif()
execute_process(COMMAND ${WORK}/outside_user
                RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "The outside project's program fails:\n${_out}")
endif()
message(STATUS "outside project: ${_out}")
