# The lower layers by the build: a probe per layer, compiled as its files are,
# asserts which headers it finds (its own and those of the layers below) and
# which not (every layer above it: common nothing of thermo/, thermo nothing
# of wbcore/, none of the three anything of platform/, workbench/ or the two
# calculation programs). The violations include a header above for real and
# must not build. The tests' reference library (thermo_reference), an
# independent check of the engine, finds nothing of it nor of common/ but
# the tests' table of substances. Test: layer_includes.
set(_common common/units.h)
set(_thermo thermo/state.h)
set(_wbcore wbcore/workbench_state.h)
set(_above platform/mdi/busycursor.h workbench/links/links.h workbench/shell/mdiostrel.h
           fitting/fitdata.h batchsim/batchdata.h)
set(_layer_finds_common ${_common})
set(_layer_finds_thermo ${_common} ${_thermo})
set(_layer_finds_wbcore ${_common} ${_thermo} ${_wbcore})
set(_layer_misses_common ${_thermo} ${_wbcore} ${_above})
set(_layer_misses_thermo ${_wbcore} ${_above})
set(_layer_misses_wbcore ${_above})
set(_layer_finds_thermo_reference common/testsupport/substances.h)
set(_layer_misses_thermo_reference ${_common} ${_thermo} thermo/eos/eos.h ${_wbcore} ${_above})
add_custom_target(layer_include_probes)
foreach(_lib common thermo wbcore thermo_reference)
  set(_text "// Which headers a file of ${_lib} finds (written by CMake).\n")
  foreach(_h ${_layer_finds_${_lib}})
    string(APPEND _text "#if !__has_include(\"${_h}\")\n#error \"${_h} not found\"\n#endif\n")
  endforeach()
  foreach(_h ${_layer_misses_${_lib}})
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${_h})
      message(FATAL_ERROR "layer probe: ${_h} does not exist")
    endif()
    string(APPEND _text "#if __has_include(\"${_h}\")\n#error \"${_h} found\"\n#endif\n")
  endforeach()
  set(_probe ${CMAKE_BINARY_DIR}/layer_probes/${_lib}.cpp)
  file(CONFIGURE OUTPUT ${_probe} CONTENT "${_text}")
  add_library(${_lib}_layer_probe OBJECT EXCLUDE_FROM_ALL ${_probe})
  target_link_libraries(${_lib}_layer_probe PRIVATE ${_lib})
  add_dependencies(layer_include_probes ${_lib}_layer_probe)
endforeach()
ostrel_include_violations(_violations ${CMAKE_BINARY_DIR}/layer_probes
  "common:thermo/state.h" "thermo:wbcore/workbench_state.h" "thermo:platform/mdi/busycursor.h"
  "wbcore:platform/mdi/busycursor.h" "wbcore:workbench/links/links.h"
  "thermo_reference:thermo/state.h")
add_test(NAME layer_includes
  COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DPROBES=layer_include_probes
          "-DVIOLATIONS=${_violations}" -P ${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake)
