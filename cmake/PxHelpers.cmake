include(GenerateExportHeader)

set(PX_SOURCE_ROOT ${CMAKE_SOURCE_DIR})
set(PX_RESOURCES_DIR ${CMAKE_SOURCE_DIR}/resources)

# px_add_library(<name> SOURCES ... [LINKS ...] [PRIVATE_LINKS ...] [STATIC])
# A deliverable library: shared, symbols hidden unless exported through the
# generated <name>_export.h (macro <NAME>_EXPORT).
function(px_add_library name)
    cmake_parse_arguments(ARG "STATIC" "" "SOURCES;LINKS;PRIVATE_LINKS" ${ARGN})
    if(ARG_STATIC)
        add_library(${name} STATIC ${ARG_SOURCES})
    else()
        add_library(${name} SHARED ${ARG_SOURCES})
    endif()
    string(TOLOWER ${name} lower)
    generate_export_header(${name} BASE_NAME ${name}
        EXPORT_FILE_NAME ${CMAKE_CURRENT_BINARY_DIR}/${lower}_export.h)
    target_include_directories(${name} PUBLIC
        ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR})
    if(ARG_LINKS)
        target_link_libraries(${name} PUBLIC ${ARG_LINKS})
    endif()
    if(ARG_PRIVATE_LINKS)
        target_link_libraries(${name} PRIVATE ${ARG_PRIVATE_LINKS})
    endif()
endfunction()

# Sets ARG_TIMEOUT, a test's bound in seconds, where its caller gave none.
macro(px_default_timeout)
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
endmacro()

# px_bound_test(<test> <seconds>): the test's bound. run-test.sh stops a test that has
# run <seconds> by the clock, not counting the time a busy machine kept it waiting for a
# processor; CTest's and Qt Test's own limits, which count every second by the clock,
# stand a little further off so that they only stop what run-test.sh could not (a
# machine so busy that a test waits for a processor half the time).
set(PX_CLOCK_LIMIT_FACTOR 2)
function(px_bound_test test seconds)
    math(EXPR limit "${seconds} * ${PX_CLOCK_LIMIT_FACTOR}")
    set_tests_properties(${test} PROPERTIES TIMEOUT ${limit})
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "QTEST_FUNCTION_TIMEOUT=${limit}000")
endfunction()

# px_add_test(<name> [SOURCES ...] [LINKS ...] [LABELS ...])
# A Qt Test executable <name>.cpp registered with CTest. Each run gets its own
# temporary HOME and XDG folders and the offscreen platform.
function(px_add_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LINKS;LABELS" ${ARGN})
    add_executable(${name} ${name}.cpp ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_link_libraries(${name} PRIVATE Qt5::Test ${ARG_LINKS})
    if(TARGET PxTestSupport)
        target_link_libraries(${name} PRIVATE PxTestSupport)
    endif()
    target_compile_definitions(${name} PRIVATE
        PX_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
        PX_SOURCE_DIR="${PX_SOURCE_ROOT}"
        PX_RESOURCES_DIR="${PX_RESOURCES_DIR}"
        PX_BINARY_DIR="${CMAKE_BINARY_DIR}")
    px_default_timeout()
    add_test(NAME ${name}
        COMMAND ${PX_SOURCE_ROOT}/cmake/run-test.sh --bound=${ARG_TIMEOUT} $<TARGET_FILE:${name}>)
    px_bound_test(${name} ${ARG_TIMEOUT})
    if(ARG_LABELS)
        set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
    endif()
endfunction()

# px_missing_test(<name> <what is missing>): a test that fails, naming what it
# needed and could not find, so a check that can't run never passes unseen.
function(px_missing_test name what)
    add_test(NAME ${name} COMMAND sh -c "echo \"FAIL: $1\" >&2; exit 1" ${name} "${what}")
endfunction()

# px_add_screen_run(<test> [TIMEOUT seconds] [ARGS test functions...]): the Qt Test
# <test> once more on a virtual screen of 1366 x 768 (through xvfb-run), where what
# the windows measure is what a teacher sees; as <test>_1366x768. Without xvfb-run
# the test is still there, and fails naming it.
function(px_add_screen_run test)
    cmake_parse_arguments(ARG "" "TIMEOUT" "ARGS" ${ARGN})
    # The first screen run brings the check that a machine without xvfb-run fails them.
    get_property(checked GLOBAL PROPERTY PX_SCREEN_RUN_CHECKED)
    if(NOT checked)
        set_property(GLOBAL PROPERTY PX_SCREEN_RUN_CHECKED ON)
        add_test(NAME tst_screen_run_without_xvfb
            COMMAND ${CMAKE_COMMAND} -DHELPERS=${PX_SOURCE_ROOT}/cmake/PxHelpers.cmake
                    -DWORK=${CMAKE_BINARY_DIR}/screen-run-check -P ${PX_SOURCE_ROOT}/cmake/check-screen-run.cmake)
        set_tests_properties(tst_screen_run_without_xvfb PROPERTIES TIMEOUT 120)
    endif()
    find_program(PX_XVFB_RUN xvfb-run)
    if(NOT PX_XVFB_RUN)
        px_missing_test(${test}_1366x768
            "xvfb-run is missing: the 1366x768 window checks can't run (apt-get install xvfb xauth)")
        return()
    endif()
    px_default_timeout()
    add_test(NAME ${test}_1366x768
        COMMAND ${PX_XVFB_RUN} -a -s "-screen 0 1366x768x24"
                ${PX_SOURCE_ROOT}/cmake/run-test.sh --bound=${ARG_TIMEOUT} $<TARGET_FILE:${test}> ${ARG_ARGS})
    set_tests_properties(${test}_1366x768 PROPERTIES ENVIRONMENT "PX_TEST_PLATFORM=xcb")
    px_bound_test(${test}_1366x768 ${ARG_TIMEOUT})
endfunction()

# px_add_window_manager_run(<test> [TIMEOUT seconds] [ARGS test functions...]): the Qt
# Test <test> once more on a virtual 1366 x 768 X screen under a real window manager,
# failing when it prints anything of the X connection; as <test>_window_manager. The
# run itself fails, naming them, where Xvfb or the window manager is missing.
function(px_add_window_manager_run test)
    cmake_parse_arguments(ARG "" "TIMEOUT" "ARGS" ${ARGN})
    px_default_timeout()
    add_test(NAME ${test}_window_manager
        COMMAND ${PX_SOURCE_ROOT}/cmake/run-with-window-manager.sh
                --bound=${ARG_TIMEOUT} $<TARGET_FILE:${test}> ${ARG_ARGS})
    px_bound_test(${test}_window_manager ${ARG_TIMEOUT})
endfunction()

# px_add_script_test(<name> COMMAND ...): a test that is a script (Python, shell),
# run with the same isolated environment.
function(px_add_script_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "COMMAND" ${ARGN})
    px_default_timeout()
    add_test(NAME ${name} COMMAND ${PX_SOURCE_ROOT}/cmake/run-test.sh --bound=${ARG_TIMEOUT} ${ARG_COMMAND})
    px_bound_test(${name} ${ARG_TIMEOUT})
endfunction()
