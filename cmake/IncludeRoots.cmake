# Include roots. No library exports the source tree itself, so a file finds
# only the headers of the libraries its target links:
#  - the libraries outside workbench/ share one root that holds every top
#    folder except workbench/ (links to the source folders);
#  - each workbench library exports a root of its own holding links to its
#    own headers only, kept in the "workbench/<folder>/<file>.h" form.
# Test programs see the whole source tree.
set(OSTREL_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/include)
set(OSTREL_BASE_INCLUDE ${OSTREL_INCLUDE_ROOT}/base)
file(MAKE_DIRECTORY ${OSTREL_BASE_INCLUDE})
foreach(_top common thermo wbcore platform fitting batchsim)
  if(NOT EXISTS ${OSTREL_BASE_INCLUDE}/${_top})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${_top} ${OSTREL_BASE_INCLUDE}/${_top} SYMBOLIC)
  endif()
endforeach()

# ostrel_public_headers(target header...): the target exports a root holding
# the given headers (absolute paths inside the source tree) and nothing else.
function(ostrel_public_headers target)
  set(_root ${OSTREL_INCLUDE_ROOT}/${target})
  file(REMOVE_RECURSE ${_root})
  file(MAKE_DIRECTORY ${_root})
  foreach(_h ${ARGN})
    file(RELATIVE_PATH _rel ${CMAKE_SOURCE_DIR} ${_h})
    get_filename_component(_dir ${_root}/${_rel} DIRECTORY)
    file(MAKE_DIRECTORY ${_dir})
    file(CREATE_LINK ${_h} ${_root}/${_rel} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${_root})
endfunction()
