# Runs a test program for one CTest entry that needs more than its command:
#   cmake -DPROGRAM=<file> [-DPATTERNS=<p1:p2:...>] [-DLOCALE=<name>] [-DSEED=<n>]
#         -P RunTestProgram.cmake
# PATTERNS: the tests to run, as a --gtest_filter; each pattern must name at
#   least one test of the program, or the entry fails (a renamed test would
#   otherwise drop out of the run unseen).
# LOCALE: the program runs under this locale (LANG and LC_ALL); the entry
#   fails when the system does not have it (scripts/setup generates it).
# SEED: the tests run shuffled in the order of this seed.
cmake_minimum_required(VERSION 3.25)
if(NOT PROGRAM)
  message(FATAL_ERROR "PROGRAM not given")
endif()

if(LOCALE)
  execute_process(COMMAND locale -a OUTPUT_VARIABLE _have RESULT_VARIABLE _rc)
  # locale -a writes de_DE.utf8 for de_DE.UTF-8.
  string(TOLOWER "${LOCALE}" _want)
  string(REPLACE "utf-8" "utf8" _want "${_want}")
  string(TOLOWER "${_have}" _have)
  string(REPLACE "\n" ";" _have "${_have}")
  if(NOT _rc EQUAL 0 OR NOT _want IN_LIST _have)
    message(FATAL_ERROR "The locale ${LOCALE} is not installed (scripts/setup generates it).")
  endif()
  set(ENV{LANG} "${LOCALE}")
  set(ENV{LC_ALL} "${LOCALE}")
endif()

set(_filter "")
if(PATTERNS)
  string(REPLACE ":" ";" _patterns "${PATTERNS}")
  foreach(_p IN LISTS _patterns)
    execute_process(COMMAND ${PROGRAM} --gtest_list_tests "--gtest_filter=${_p}"
                    OUTPUT_VARIABLE _list RESULT_VARIABLE _rc)
    # Test names are the indented lines of the list.
    if(NOT _rc EQUAL 0 OR NOT _list MATCHES "\n  [^ \n]")
      message(FATAL_ERROR "The pattern ${_p} names no test of ${PROGRAM}.")
    endif()
  endforeach()
  set(_filter "--gtest_filter=${PATTERNS}")
endif()

set(_order "")
if(SEED)
  set(_order --gtest_shuffle --gtest_random_seed=${SEED})
endif()
execute_process(COMMAND ${PROGRAM} ${_filter} ${_order} RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} ended with ${_rc}.")
endif()
