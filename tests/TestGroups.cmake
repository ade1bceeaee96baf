# Runs at ctest time (included through the test directory's TEST_INCLUDE_FILES, see marrowdale_test_groups in
# tests/CMakeLists.txt): asks a test program for its tests and writes CTEST_FILE with one ctest test for each
# group of them. A process start costs a test program far more than most of its tests take (the toolkit and
# media libraries load, the launcher and gtest start), so by default one process runs all of a program's
# fixtures; programs whose tests take seconds each run one process a test, so they spread over the cores.
# A failing test is still named: gtest lists it in the output that --output-on-failure shows.
#
# Variables: TEST_EXECUTABLE, TEST_EXECUTOR (list), TEST_WORKING_DIR, CTEST_FILE, EACH_TEST (ON: one process a
# test), SEPARATE (fixtures whose tests run one process a test even so), WAITING (fixtures, or single tests as
# "Fixture.Test", that spend most of their time waiting: see below), TEST_PROPERTIES (list of ctest
# properties), SKIPPED_RUN_MARK (what tests/support/SkippedRunMark.h prints when every test of a run skipped).
#
# Every other group takes one slot of the "cpus" resource (run-tests.sh gives ctest one a processor): the
# waiting ones (a game shown for its minimum time, a server that never answers) run beside them in the few
# extra places run-tests.sh allows, instead of keeping a processor's place empty while they wait. Without a
# resource file ctest ignores the resource and runs -j tests at once, as always.

# ctest reads this with no project policies set.
cmake_policy(VERSION 3.25)

list(REMOVE_ITEM TEST_EXECUTOR "")
execute_process(
    COMMAND ${TEST_EXECUTOR} "${TEST_EXECUTABLE}" --gtest_list_tests
    WORKING_DIRECTORY "${TEST_WORKING_DIR}"
    TIMEOUT 60
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${result}):\n${listing}\n${errors}")
endif()

# Parameter comments ("  # GetParam() = ...") may hold any character; names are plain identifiers and slashes.
string(REGEX REPLACE "  #[^\n]*" "" listing "${listing}")
string(REGEX REPLACE "[][;\\\\]" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")

function(quoted out)
    set(text "")
    foreach(item IN LISTS ARGN)
        string(APPEND text " [==[${item}]==]")
    endforeach()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

quoted(command ${TEST_EXECUTOR} "${TEST_EXECUTABLE}")
quoted(properties WORKING_DIRECTORY "${TEST_WORKING_DIR}" SKIP_REGULAR_EXPRESSION "${SKIPPED_RUN_MARK}"
       ${TEST_PROPERTIES})
set(script "")
set(count 0)
function(add_group name filter)
    string(APPEND script "add_test([==[${name}]==]${command} [==[--gtest_filter=${filter}]==]"
                         " --gtest_also_run_disabled_tests)\n"
                         "set_tests_properties([==[${name}]==] PROPERTIES${properties})\n")
    string(REGEX REPLACE "\\.\\*$" "" group_fixture "${name}")
    string(REGEX REPLACE "\\..*$" "" group_fixture "${group_fixture}")
    if(NOT name IN_LIST WAITING AND NOT group_fixture IN_LIST WAITING)
        string(APPEND script "set_tests_properties([==[${name}]==] PROPERTIES RESOURCE_GROUPS cpus:1)\n")
    endif()
    set(script "${script}" PARENT_SCOPE)
    math(EXPR count "${count} + 1")
    set(count ${count} PARENT_SCOPE)
endfunction()

set(fixture "")
set(together "")
foreach(line IN LISTS lines)
    if(line MATCHES "^([A-Za-z0-9_/]+)\\.$")
        set(fixture "${CMAKE_MATCH_1}")
        set(each OFF)
        if(EACH_TEST OR fixture IN_LIST SEPARATE)
            set(each ON)
        elseif(fixture IN_LIST WAITING)
            add_group("${fixture}.*" "${fixture}.*")
        else()
            list(APPEND together "${fixture}")
        endif()
    elseif(fixture AND each AND line MATCHES "^  ([A-Za-z0-9_/]+)$")
        add_group("${fixture}.${CMAKE_MATCH_1}" "${fixture}.${CMAKE_MATCH_1}")
    endif()
endforeach()
# The program's other fixtures run in one process together: most take less time than the process start. The
# group carries their names as labels, so `ctest -L <Fixture>` still picks the one that holds a fixture.
list(LENGTH together together_count)
if(together_count EQUAL 1)
    add_group("${together}.*" "${together}.*")
elseif(together_count GREATER 1)
    get_filename_component(program_name "${TEST_EXECUTABLE}" NAME)
    set(name "${program_name}: ${together_count} fixtures")
    list(JOIN together ".*:" filter)
    add_group("${name}" "${filter}.*")
    list(JOIN together ";" labels)
    string(APPEND script "set_tests_properties([==[${name}]==] PROPERTIES LABELS [==[${labels}]==])\n")
endif()
if(count EQUAL 0)
    message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests listed no tests:\n${listing}")
endif()
file(WRITE "${CTEST_FILE}" "${script}")
