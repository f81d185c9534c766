# One CTest test per case of a Python test script: the script's --list
# (followed by LIST...) names the cases, and each runs as
# python SCRIPT BEFORE... CASE AFTER...
# A case that exits with 77 is skipped (tests/support/shared_corpus.py).
find_package(Python3 REQUIRED COMPONENTS Interpreter)

function(tarvik_add_script_cases prefix script)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "BEFORE;AFTER;LIST")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${script})
    execute_process(COMMAND ${Python3_EXECUTABLE} ${script} --list ${arg_LIST}
                    OUTPUT_VARIABLE cases OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
    string(REPLACE "\n" ";" cases "${cases}")
    foreach(case IN LISTS cases)
        add_test(NAME ${prefix}.${case}
                 COMMAND ${Python3_EXECUTABLE} ${script} ${arg_BEFORE} ${case} ${arg_AFTER})
        set_tests_properties(${prefix}.${case} PROPERTIES SKIP_RETURN_CODE 77)
    endforeach()
endfunction()
