# The one version: project(VERSION) in the top-level CMakeLists.txt, given to
# every program through the generated header version.h (target tarvik_version):
# four numbers, missing ones 0, and the version as written.
set(version_numbers)
foreach(part MAJOR MINOR PATCH TWEAK)
    if(PROJECT_VERSION_${part} STREQUAL "")
        list(APPEND version_numbers 0)
    else()
        list(APPEND version_numbers ${PROJECT_VERSION_${part}})
    endif()
endforeach()
list(JOIN version_numbers ", " TARVIK_VERSION_NUMBERS)
list(JOIN version_numbers "." TARVIK_VERSION_QUAD)
set(TARVIK_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/version.h.in ${TARVIK_GENERATED_DIR}/version.h @ONLY)

add_library(tarvik_version INTERFACE)
target_include_directories(tarvik_version INTERFACE ${TARVIK_GENERATED_DIR})
