# Include roots. No library exports the source tree itself, so a file finds
# only the headers of the libraries its target links:
#  - the libraries outside workbench/ share one root that holds every top
#    folder except workbench/ (links to the source folders; of common/ every
#    entry but the test helpers in common/testsupport, which are a target of
#    their own that only tests and benchmarks link);
#  - each workbench library exports a root of its own holding links to its
#    own headers only, kept in the "workbench/<folder>/<file>.h" form.
# Test programs see the whole source tree.
set(OSTREL_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/include)
set(OSTREL_BASE_INCLUDE ${OSTREL_INCLUDE_ROOT}/base)
file(MAKE_DIRECTORY ${OSTREL_BASE_INCLUDE})
foreach(_top thermo wbcore platform fitting batchsim)
  if(NOT EXISTS ${OSTREL_BASE_INCLUDE}/${_top})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${_top} ${OSTREL_BASE_INCLUDE}/${_top} SYMBOLIC)
  endif()
endforeach()
if(IS_SYMLINK ${OSTREL_BASE_INCLUDE}/common)
  file(REMOVE ${OSTREL_BASE_INCLUDE}/common)  # a build folder of the whole-folder link
endif()
file(MAKE_DIRECTORY ${OSTREL_BASE_INCLUDE}/common)
file(GLOB _common_entries RELATIVE ${CMAKE_SOURCE_DIR}/common CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/common/*)
list(REMOVE_ITEM _common_entries testsupport)
foreach(_e IN LISTS _common_entries)
  if(NOT EXISTS ${OSTREL_BASE_INCLUDE}/common/${_e})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/common/${_e} ${OSTREL_BASE_INCLUDE}/common/${_e} SYMBOLIC)
  endif()
endforeach()
set(OSTREL_TESTSUPPORT_INCLUDE ${OSTREL_INCLUDE_ROOT}/testsupport)
if(NOT EXISTS ${OSTREL_TESTSUPPORT_INCLUDE}/common/testsupport)
  file(MAKE_DIRECTORY ${OSTREL_TESTSUPPORT_INCLUDE}/common)
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/common/testsupport
       ${OSTREL_TESTSUPPORT_INCLUDE}/common/testsupport SYMBOLIC)
endif()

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
