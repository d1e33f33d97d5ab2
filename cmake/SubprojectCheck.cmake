# A project outside this tree adds it with add_subdirectory and links the
# engine (cmake/outside); it builds without GoogleTest. Test: subproject_build.
add_test(NAME subproject_build
  COMMAND ${CMAKE_COMMAND} -DOUTSIDE=${PROJECT_SOURCE_DIR}/cmake/outside
          -DSOURCE=${PROJECT_SOURCE_DIR} -DWORK=${PROJECT_BINARY_DIR}/outside_project
          -DGENERATOR=${CMAKE_GENERATOR} -P ${PROJECT_SOURCE_DIR}/cmake/ConfigureOutside.cmake)
