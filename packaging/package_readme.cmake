# Writes the README the packages carry: README.md without the blocks that
# hold only in a clone of the repository (the scripts, the tests, the
# simulators, building), which README.md marks with two lines of their own,
#   <!-- source only -->
#   ...
#   <!-- end source only -->
# An HTML comment, so that the marks do not show where Markdown is shown.
# usage: cmake -DSOURCE=README.md -DOUTPUT=README -P package_readme.cmake
cmake_minimum_required(VERSION 3.25)
set(begin_mark "<!-- source only -->\n")
set(end_mark "<!-- end source only -->\n")
string(LENGTH "${end_mark}" end_length)
file(READ "${SOURCE}" rest)
set(kept "")
while(TRUE)
    string(FIND "${rest}" "${begin_mark}" begin)
    string(FIND "${rest}" "${end_mark}" end)
    if(begin EQUAL -1)
        if(NOT end EQUAL -1)
            message(FATAL_ERROR "${SOURCE}: an end of a source-only block without its beginning")
        endif()
        break()
    endif()
    if(end LESS begin)
        message(FATAL_ERROR "${SOURCE}: a source-only block without its end")
    endif()
    string(SUBSTRING "${rest}" 0 ${begin} before)
    string(APPEND kept "${before}")
    # The block goes with its marks and the blank line after it.
    math(EXPR after "${end} + ${end_length}")
    string(SUBSTRING "${rest}" ${after} -1 rest)
    if(rest MATCHES "^\n")
        string(SUBSTRING "${rest}" 1 -1 rest)
    endif()
endwhile()
string(APPEND kept "${rest}")
file(WRITE "${OUTPUT}" "${kept}")
