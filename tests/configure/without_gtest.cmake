# Configures a fresh build of the project as a user without GoogleTest would (a plain
# configure, GoogleTest hidden): it must succeed, keep the programs, and say in one line
# that the tests are skipped.
# Run as: cmake -DSOURCE_DIR=<repository> -DWORK_DIR=<scratch directory> -P without_gtest.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${WORK_DIR}" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
file(REMOVE_RECURSE "${WORK_DIR}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the configure without GoogleTest failed (${status}):\n${output}${errors}")
endif()
string(FIND "${errors}" "recio: GoogleTest was not found, so the tests are skipped" note)
if(note EQUAL -1)
  message(FATAL_ERROR "the configure without GoogleTest does not say the tests are skipped:\n${errors}")
endif()
if(errors MATCHES "CMake (Error|Warning)")
  message(FATAL_ERROR "the configure without GoogleTest is not clean:\n${errors}")
endif()
