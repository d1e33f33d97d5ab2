# Include roots. No library exports the source tree itself, so a file finds
# only the headers of the libraries its target links:
#  - every layer outside workbench/ exports a root of its own that holds its
#    folder only (ostrel_layer_root): common, thermo and wbcore; the two
#    calculation programs' libraries (fitting/, batchsim/); each platform
#    layer (platform/<layer>). common finds nothing but itself, thermo itself
#    and common, wbcore those and itself, fitting itself and common, batchsim
#    itself, common and the text console; a platform layer itself and what it
#    links. None finds a header of a layer above it or beside it;
#  - each workbench library exports a root of its own holding links to its
#    own headers only, kept in the "workbench/<folder>/<file>.h" form;
#  - the test helpers of common/ and platform/ (<folder>/testsupport) lie in a
#    root of their own, which only the target testsupport, linked by tests,
#    sweeps and benchmarks, exports.
# Test programs see the whole source tree.

# The roots are named from this file's place in the tree, so that a project
# that adds only common/ and thermo/ (each includes this file itself) gets the
# same roots, in a folder of its own build tree.
get_filename_component(OSTREL_TREE ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
if(PROJECT_SOURCE_DIR STREQUAL OSTREL_TREE)
  set(OSTREL_INCLUDE_ROOT ${PROJECT_BINARY_DIR}/include)
else()
  set(OSTREL_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/ostrel_include)
endif()
set(OSTREL_TESTSUPPORT_INCLUDE ${OSTREL_INCLUDE_ROOT}/testsupport)
if(OSTREL_TESTS)
  foreach(_top common platform)
    if(EXISTS ${OSTREL_TREE}/${_top}/testsupport
       AND NOT EXISTS ${OSTREL_TESTSUPPORT_INCLUDE}/${_top}/testsupport)
      file(MAKE_DIRECTORY ${OSTREL_TESTSUPPORT_INCLUDE}/${_top})
      file(CREATE_LINK ${OSTREL_TREE}/${_top}/testsupport
           ${OSTREL_TESTSUPPORT_INCLUDE}/${_top}/testsupport SYMBOLIC)
    endif()
  endforeach()
endif()

# ostrel_public_headers(target header...): the target exports a root holding
# the given headers (absolute paths inside the source tree) and nothing else.
function(ostrel_public_headers target)
  set(_root ${OSTREL_INCLUDE_ROOT}/${target})
  file(REMOVE_RECURSE ${_root})
  file(MAKE_DIRECTORY ${_root})
  foreach(_h ${ARGN})
    file(RELATIVE_PATH _rel ${OSTREL_TREE} ${_h})
    get_filename_component(_dir ${_root}/${_rel} DIRECTORY)
    file(MAKE_DIRECTORY ${_dir})
    file(CREATE_LINK ${_h} ${_root}/${_rel} SYMBOLIC)
  endforeach()
  get_target_property(_type ${target} TYPE)
  if(_type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${_root})
  else()
    target_include_directories(${target} PUBLIC ${_root})
  endif()
endfunction()

# ostrel_layer_root(target folder): the target exports a root holding the
# entries of its folder (common, fitting, platform/fonts, ...) but its tests
# and test helpers, and nothing else.
function(ostrel_layer_root target folder)
  string(REPLACE "/" "_" _name ${folder})
  set(_root ${OSTREL_INCLUDE_ROOT}/layer_${_name})
  file(MAKE_DIRECTORY ${_root}/${folder})
  file(GLOB _entries RELATIVE ${OSTREL_TREE}/${folder} CONFIGURE_DEPENDS
       ${OSTREL_TREE}/${folder}/*)
  list(REMOVE_ITEM _entries tests testsupport CMakeLists.txt)
  foreach(_e IN LISTS _entries)
    if(NOT EXISTS ${_root}/${folder}/${_e})
      file(CREATE_LINK ${OSTREL_TREE}/${folder}/${_e} ${_root}/${folder}/${_e} SYMBOLIC)
    endif()
  endforeach()
  get_target_property(_type ${target} TYPE)
  if(_type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${_root})
  else()
    target_include_directories(${target} PUBLIC ${_root})
  endif()
endfunction()

# ostrel_include_violations(out dir case...): for each case "target:header" an
# object library that includes header for real and links target, not built
# by default; out receives "library:header" of each, for a check script
# (cmake/CheckIncludes.cmake) that expects them not to build.
function(ostrel_include_violations out dir)
  set(_list "")
  foreach(_case ${ARGN})
    string(REPLACE ":" ";" _pair ${_case})
    list(GET _pair 0 _lib)
    list(GET _pair 1 _h)
    get_filename_component(_name ${_h} NAME_WE)
    set(_file ${dir}/${_lib}_includes_${_name}.cpp)
    file(CONFIGURE OUTPUT ${_file} CONTENT "#include \"${_h}\"\n")
    add_library(${_lib}_includes_${_name} OBJECT EXCLUDE_FROM_ALL ${_file})
    target_link_libraries(${_lib}_includes_${_name} PRIVATE ${_lib})
    list(APPEND _list "${_lib}_includes_${_name}:${_h}")
  endforeach()
  set(${out} ${_list} PARENT_SCOPE)
endfunction()
