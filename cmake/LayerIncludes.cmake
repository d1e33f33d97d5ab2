# The layers outside workbench/ by the build: a probe per library, compiled as
# its files are, asserts which headers it finds (its own and those of the
# layers it builds on) and which not (every layer above it or beside it:
# common nothing of thermo/, thermo nothing of wbcore/, none of the three
# anything of platform/, workbench/ or the two calculation programs; GRADUX's
# and OSTRELBATCH's libraries nothing of the engine, of wbcore/, of the
# workbench, of each other nor of a platform layer they do not link; a
# platform layer nothing of another it does not link, of the workbench or of
# the two programs). The violations include such a header for real and must
# not build. The tests' reference library (thermo_reference), an independent
# check of the engine, finds nothing of it nor of common/ but the tests' table
# of substances. Test: layer_includes.
set(_common common/units.h)
set(_thermo thermo/state.h)
set(_wbcore wbcore/workbench_state.h)
set(_fitting fitting/fitdata.h)
set(_batchsim batchsim/batchdata.h)
set(_console platform/textconsole/console.h)
set(_busy platform/mdi/busycursor.h)
set(_dialogs platform/dialogs/qtdialogs.h)
set(_workbench workbench/links/links.h workbench/shell/mdiostrel.h)
set(_above ${_busy} ${_workbench} ${_fitting} ${_batchsim})
set(_layer_finds_common ${_common})
set(_layer_finds_thermo ${_common} ${_thermo})
set(_layer_finds_wbcore ${_common} ${_thermo} ${_wbcore})
set(_layer_misses_common ${_thermo} ${_wbcore} ${_above})
set(_layer_misses_thermo ${_wbcore} ${_above})
set(_layer_misses_wbcore ${_above})
set(_layer_finds_fitcore ${_common} ${_fitting})
set(_layer_misses_fitcore ${_thermo} ${_wbcore} ${_batchsim} ${_console} ${_busy} ${_dialogs}
                          ${_workbench})
set(_layer_finds_batchcore ${_common} ${_batchsim} ${_console})
set(_layer_misses_batchcore ${_thermo} ${_wbcore} ${_fitting} ${_busy} ${_dialogs} ${_workbench})
set(_layer_finds_textconsole_qt ${_console} ${_common} platform/dialogs/germanbuttons.h)
set(_layer_misses_textconsole_qt ${_thermo} ${_wbcore} ${_dialogs} ${_busy} ${_fitting} ${_batchsim}
                                 ${_workbench})
set(_layer_finds_platform_mdi ${_busy})
set(_layer_misses_platform_mdi ${_common} ${_wbcore} ${_console} ${_dialogs} ${_fitting} ${_batchsim}
                               ${_workbench})
set(_layer_finds_platform_dialogs ${_dialogs} ${_wbcore} ${_common})
set(_layer_misses_platform_dialogs ${_busy} ${_console} ${_fitting} ${_batchsim} ${_workbench})
set(_layer_finds_thermo_reference common/testsupport/substances.h)
set(_layer_misses_thermo_reference ${_common} ${_thermo} thermo/eos/eos.h ${_wbcore} ${_above})
add_custom_target(layer_include_probes)
foreach(_lib common thermo wbcore fitcore batchcore textconsole_qt platform_mdi platform_dialogs
             thermo_reference)
  if(NOT TARGET ${_lib})
    continue()
  endif()
  set(_text "// Which headers a file of ${_lib} finds (written by CMake).\n")
  foreach(_h ${_layer_finds_${_lib}})
    string(APPEND _text "#if !__has_include(\"${_h}\")\n#error \"${_h} not found\"\n#endif\n")
  endforeach()
  foreach(_h ${_layer_misses_${_lib}})
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${_h})
      message(FATAL_ERROR "layer probe: ${_h} does not exist")
    endif()
    string(APPEND _text "#if __has_include(\"${_h}\")\n#error \"${_h} found\"\n#endif\n")
  endforeach()
  set(_probe ${PROJECT_BINARY_DIR}/layer_probes/${_lib}.cpp)
  file(CONFIGURE OUTPUT ${_probe} CONTENT "${_text}")
  add_library(${_lib}_layer_probe OBJECT EXCLUDE_FROM_ALL ${_probe})
  target_link_libraries(${_lib}_layer_probe PRIVATE ${_lib})
  add_dependencies(layer_include_probes ${_lib}_layer_probe)
endforeach()
set(_cases
  "common:thermo/state.h" "thermo:wbcore/workbench_state.h" "thermo:platform/mdi/busycursor.h"
  "wbcore:platform/mdi/busycursor.h" "wbcore:workbench/links/links.h"
  "thermo_reference:thermo/state.h")
if(TARGET fitcore)
  list(APPEND _cases "fitcore:batchsim/batchdata.h" "fitcore:platform/mdi/busycursor.h"
                     "fitcore:thermo/state.h" "fitcore:workbench/links/links.h")
endif()
if(TARGET batchcore)
  list(APPEND _cases "batchcore:fitting/fitdata.h" "batchcore:platform/dialogs/qtdialogs.h"
                     "batchcore:wbcore/workbench_state.h")
endif()
list(APPEND _cases "textconsole_qt:platform/mdi/busycursor.h" "platform_mdi:wbcore/dialogs.h")
ostrel_include_violations(_violations ${PROJECT_BINARY_DIR}/layer_probes ${_cases})
add_test(NAME layer_includes
  COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DPROBES=layer_include_probes
          "-DVIOLATIONS=${_violations}" -P ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake)
