# Fails when a window folder includes a header of another window folder.
# Allowed besides the folder's own headers: the links, the widget kit, the
# shell's session state and helpers, and the headless libraries.
set(_shared "^(links/|widgets/|shell/(appstate|shellwindows|shellwindows_qt|shellhelpers)\\.h$|diagrams/[^/]+\\.h$|setup/core/|calcdialogs/[^/]+\\.h$)")
set(_folders setup chart2d chart3d calcdialogs/forms editors frontends diagrams/forms links widgets)
set(_bad "")
foreach(_dir ${_folders} shell)
  if(_dir STREQUAL "shell")
    set(_files ${WORKBENCH}/shell/appstate.cpp ${WORKBENCH}/shell/appstate.h
               ${WORKBENCH}/shell/shellwindows.cpp ${WORKBENCH}/shell/shellwindows.h
               ${WORKBENCH}/shell/shellwindows_qt.h ${WORKBENCH}/shell/shellhelpers.cpp
               ${WORKBENCH}/shell/shellhelpers.h)
    set(_own "^$")
  else()
    file(GLOB _files ${WORKBENCH}/${_dir}/*.cpp ${WORKBENCH}/${_dir}/*.h)
    set(_own "^${_dir}/[^/]+$")
  endif()
  foreach(_file ${_files})
    file(STRINGS ${_file} _lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"workbench/")
    foreach(_line IN LISTS _lines)
      string(REGEX REPLACE "^[^\"]*\"workbench/([^\"]+)\".*$" "\\1" _inc "${_line}")
      if(NOT _inc MATCHES "${_own}" AND NOT _inc MATCHES "${_shared}")
        file(RELATIVE_PATH _rel ${WORKBENCH} ${_file})
        string(APPEND _bad "  ${_rel}: workbench/${_inc}\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(_bad)
  message(FATAL_ERROR "Window folders include other windows' headers:\n${_bad}")
endif()
