# cmake -DHELPERS=<PxHelpers.cmake> -DWORK=<empty folder> -P check-screen-run.cmake
# A project registering one window test's 1366x768 run on a machine without
# xvfb-run must get a test that fails, naming xvfb-run, rather than none.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/src")
file(WRITE "${WORK}/src/CMakeLists.txt" "cmake_minimum_required(VERSION 3.16)
project(screenrun NONE)
enable_testing()
set_property(GLOBAL PROPERTY PX_SCREEN_RUN_CHECKED ON)
include(\"${HELPERS}\")
px_add_screen_run(tst_window)
")
find_program(MAKE_PROGRAM make REQUIRED)
# Nothing is searched where programs are installed: xvfb-run is "missing".
execute_process(COMMAND ${CMAKE_COMMAND} -S "${WORK}/src" -B "${WORK}/build" -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}
                        -DCMAKE_FIND_USE_SYSTEM_ENVIRONMENT_PATH=OFF -DCMAKE_FIND_USE_CMAKE_SYSTEM_PATH=OFF
                RESULT_VARIABLE configured OUTPUT_QUIET)
if(NOT configured EQUAL 0)
    message(FATAL_ERROR "the probe project did not configure")
endif()
get_filename_component(bin "${CMAKE_COMMAND}" DIRECTORY)
execute_process(COMMAND ${bin}/ctest --output-on-failure -R tst_window_1366x768 WORKING_DIRECTORY "${WORK}/build"
                RESULT_VARIABLE tested OUTPUT_VARIABLE output ERROR_VARIABLE output)
file(REMOVE_RECURSE "${WORK}")
if(tested EQUAL 0 OR NOT output MATCHES "tst_window_1366x768"
   OR NOT output MATCHES "xvfb-run is missing: the 1366x768 window checks can't run")
    message(FATAL_ERROR "without xvfb-run the 1366x768 run did not fail naming it:\n${output}")
endif()
message(STATUS "without xvfb-run the 1366x768 run fails, naming it")
