# tarvik-cli's man page, made by help2man from the built program's --help and
# --version and from cli/tarvik-cli.h2m, so that it cannot drift from --help.
# help2man dates it by SOURCE_DATE_EPOCH when that is set.
find_program(TARVIK_HELP2MAN help2man)
if(TARVIK_HELP2MAN)
    set(man_default ON)
else()
    set(man_default OFF)
    message(STATUS "help2man not found: no man page for tarvik-cli (Debian package help2man)")
endif()
option(TARVIK_MAN_PAGE "Make tarvik-cli's man page with help2man" ${man_default})
if(NOT TARVIK_MAN_PAGE)
    return()
endif()
if(NOT TARVIK_HELP2MAN)
    message(FATAL_ERROR "TARVIK_MAN_PAGE needs help2man (Debian package help2man)")
endif()

# help2man reads "Usage:", "Options:" and a "*Section*" line as the GNU tools
# write them, and each form of the usage on one line; this runs tarvik-cli
# with its headings in that form and each form's continuation lines (indented
# ten blanks or more) joined to it.
set(help_source ${CMAKE_CURRENT_BINARY_DIR}/tarvik-cli-for-help2man)
file(GENERATE OUTPUT ${help_source}
     CONTENT "#!/usr/bin/env bash
set -o pipefail
'$<TARGET_FILE:tarvik-cli>' \"$@\" | sed -e 's/^usage: /Usage: /' -e 's/^options:$/Options:/' \\
    -e ':a' -e '/^   or: /{$!N;s/\\n \\{10,\\}\\([^ ]\\)/ \\1/;ta;P;D}' \\
    -e 's/^Exit status: /*Exit status*\\n/'
"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

set(TARVIK_MAN_PAGE_FILE ${CMAKE_CURRENT_BINARY_DIR}/tarvik-cli.1 CACHE INTERNAL "")
set(include_file ${PROJECT_SOURCE_DIR}/cli/tarvik-cli.h2m)
add_custom_command(
    OUTPUT tarvik-cli.1 tarvik-cli.1.gz
    COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 ${TARVIK_DATE_SETTING}
            ${TARVIK_HELP2MAN} --no-info --include=${include_file}
            --output=tarvik-cli.1 ${help_source}
    COMMAND gzip -9 -n -f -k tarvik-cli.1
    DEPENDS tarvik-cli ${include_file} ${help_source}
    COMMENT "Making tarvik-cli's man page with help2man"
    VERBATIM)
add_custom_target(tarvik-cli-man ALL DEPENDS tarvik-cli.1 tarvik-cli.1.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/tarvik-cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
