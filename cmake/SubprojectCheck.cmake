# A project outside this tree adds it with add_subdirectory and links the
# engine (cmake/outside); it builds without GoogleTest. A second configuration
# adds only common/ and thermo/. Test: subproject_build.
set(_jobs 3)
add_test(NAME subproject_build
  COMMAND ${CMAKE_COMMAND} -DOUTSIDE=${PROJECT_SOURCE_DIR}/cmake/outside
          -DSOURCE=${PROJECT_SOURCE_DIR} -DWORK=${PROJECT_BINARY_DIR}/outside_project
          -DGENERATOR=${CMAKE_GENERATOR} -DJOBS=${_jobs}
          "-DLAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}"
          -P ${PROJECT_SOURCE_DIR}/cmake/ConfigureOutside.cmake)
# It compiles the engine twice, through this build's compiler launcher (a
# cache) where it has one; with none, or an empty cache, that takes minutes.
set_tests_properties(subproject_build PROPERTIES PROCESSORS ${_jobs} TIMEOUT 900)
