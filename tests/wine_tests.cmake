# Tests of the Windows build, run under Wine on the build machine.
find_program(TARVIK_WINE wine REQUIRED)
set(TARVIK_WINE_RUN ${CMAKE_CURRENT_SOURCE_DIR}/wine/wine-run)

# The unit suite under a Japanese (code page 932) and an English (1252) locale.
foreach(locale IN ITEMS ja_JP.UTF-8 C.UTF-8)
    add_test(NAME wine.unit_tests.${locale}
             COMMAND ${TARVIK_WINE_RUN} --locale ${locale} $<TARGET_FILE:tarvik_unit_tests>)
endforeach()

# Japanese comments converted by tarvik-cli.exe under code page 932 come out as
# Shift-JIS bytes and compile with avr-gcc.
if(TARVIK_AVR_TESTS)
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    add_test(NAME wine.avr.japanese_cp932
             COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/avr/avr_suite.py
                     --root ${PROJECT_SOURCE_DIR} japanese.cp932_runner
                     -- ${TARVIK_WINE_RUN} --locale ja_JP.UTF-8 $<TARGET_FILE:tarvik-cli>)
endif()

# tarvik-cli's warning about a written line that ends in a Shift-JIS 0x5C.
add_test(NAME wine.cli_warnings.ja_JP.UTF-8
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/cli/wine_cli_warnings.sh ${TARVIK_WINE_RUN}
                 $<TARGET_FILE:tarvik-cli>)

# Wildcards in the arguments, expanded by the program as Windows programs do.
add_test(NAME wine.cli_wildcards
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/cli/wine_cli_wildcards.sh ${TARVIK_WINE_RUN}
                 $<TARGET_FILE:tarvik-cli>)
