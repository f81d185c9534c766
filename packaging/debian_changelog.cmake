# The Debian package's changelog, written from CHANGELOG.md by
# debian_changelog.py: the package's version first, then every release. Its
# dates come from CHANGELOG.md and SOURCE_DATE_EPOCH, never from the clock.
# A native package (its version has no Debian revision) keeps it as
# changelog.gz.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
    set(changelog_default ON)
else()
    set(changelog_default OFF)
    message(STATUS "python3 not found: no Debian changelog for tarvik-cli (Debian package python3)")
endif()
option(TARVIK_DEB_CHANGELOG "Write the Debian package's changelog from CHANGELOG.md" ${changelog_default})
if(NOT TARVIK_DEB_CHANGELOG)
    return()
endif()
if(NOT Python3_Interpreter_FOUND)
    message(FATAL_ERROR "TARVIK_DEB_CHANGELOG needs python3 (Debian package python3)")
endif()

set(script ${CMAKE_CURRENT_SOURCE_DIR}/debian_changelog.py)
set(source ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
add_custom_command(
    OUTPUT debian/changelog debian/changelog.gz
    COMMAND ${CMAKE_COMMAND} -E env ${TARVIK_DATE_SETTING}
            ${Python3_EXECUTABLE} ${script} ${source} ${TARVIK_DEB_PACKAGE} ${PROJECT_VERSION}
            ${TARVIK_DEB_MAINTAINER} debian/changelog
    COMMAND gzip -9 -n -f -k debian/changelog
    DEPENDS ${script} ${source}
    COMMENT "Writing the Debian changelog from CHANGELOG.md"
    VERBATIM)
add_custom_target(tarvik-deb-changelog ALL DEPENDS debian/changelog debian/changelog.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.gz DESTINATION ${doc_dir})
