# One CTest test per case of a Python test script: the script's --list
# (followed by LIST...) names the cases, and each runs as
# python SCRIPT BEFORE... CASE AFTER...
# A case that exits with 77 is skipped (tests/support/shared_corpus.py).
# PACED: the cases pace a simulated board against the wall clock, and run one
# at a time (TARVIK_PACED_LOCK).
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# Tests run in parallel (scripts/test gives ctest one job per core), except
# those that pace something against the wall clock, such as a simulated board
# on a pseudo-terminal or in the page: each takes this lock, so that they run
# one at a time, beside the other tests. Give it to a test with
#   set_tests_properties(NAME PROPERTIES RESOURCE_LOCK ${TARVIK_PACED_LOCK})
set(TARVIK_PACED_LOCK tarvik_paced)

function(tarvik_add_script_cases prefix script)
    cmake_parse_arguments(PARSE_ARGV 2 arg "PACED" "" "BEFORE;AFTER;LIST")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${script})
    execute_process(COMMAND ${Python3_EXECUTABLE} ${script} --list ${arg_LIST}
                    OUTPUT_VARIABLE cases OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
    string(REPLACE "\n" ";" cases "${cases}")
    foreach(case IN LISTS cases)
        add_test(NAME ${prefix}.${case}
                 COMMAND ${Python3_EXECUTABLE} ${script} ${arg_BEFORE} ${case} ${arg_AFTER})
        set_tests_properties(${prefix}.${case} PROPERTIES SKIP_RETURN_CODE 77)
        if(arg_PACED)
            set_tests_properties(${prefix}.${case} PROPERTIES RESOURCE_LOCK ${TARVIK_PACED_LOCK})
        endif()
    endforeach()
endfunction()
