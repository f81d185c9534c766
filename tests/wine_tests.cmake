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

# --simulate's OUT.wav byte for byte as the native tarvik-cli writes it, IN.wav
# converted to the clock's rate included (skipped without the native build).
set(TARVIK_NATIVE_CLI "${PROJECT_SOURCE_DIR}/build/linux/cli/tarvik-cli" CACHE FILEPATH
    "the native tarvik-cli, whose --simulate the Windows build's is compared with")
add_test(NAME wine.cli_simulate
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/cli/wine_cli_simulate.sh ${TARVIK_WINE_RUN}
                 $<TARGET_FILE:tarvik-cli> ${TARVIK_NATIVE_CLI})
set_tests_properties(wine.cli_simulate PROPERTIES SKIP_RETURN_CODE 77)

# Wildcards in the arguments, expanded by the program as Windows programs do.
add_test(NAME wine.cli_wildcards
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/cli/wine_cli_wildcards.sh ${TARVIK_WINE_RUN}
                 $<TARGET_FILE:tarvik-cli>)

# tarvik-cli.exe --flash and --read against the programmer firmware on a
# simulated Uno, COM9 being the simulator's pseudo-terminal: the cases of
# programmer_suite.py --wine. The simulator and the firmware are programs of
# this machine, built here by their own builds.
if(TARVIK_AVR_TESTS)
    include(ExternalProject)
    set(native_sim ${CMAKE_CURRENT_BINARY_DIR}/native-sim)
    ExternalProject_Add(tarvik_native_sim
        SOURCE_DIR ${PROJECT_SOURCE_DIR}/firmware/sim
        BINARY_DIR ${native_sim}
        CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
        INSTALL_COMMAND ""
        BUILD_ALWAYS ON
        BUILD_BYPRODUCTS ${native_sim}/fv1-programmer-sim)
    set(firmware_build ${CMAKE_CURRENT_BINARY_DIR}/programmer)
    add_custom_target(tarvik_wine_programmer_firmware ALL
        COMMAND make -s -C ${PROJECT_SOURCE_DIR}/firmware BUILD=${firmware_build}
        BYPRODUCTS ${firmware_build}/fv1_programmer.elf
        COMMENT "fv1_programmer for the Uno"
        VERBATIM)
    tarvik_add_script_cases(wine.programmer ${CMAKE_CURRENT_SOURCE_DIR}/arduino/programmer_suite.py PACED
                            LIST --wine ${TARVIK_WINE_RUN}
                            BEFORE --wine ${TARVIK_WINE_RUN} --sim ${native_sim}/fv1-programmer-sim
                                   --firmware ${firmware_build}/fv1_programmer.elf
                            AFTER -- $<TARGET_FILE:tarvik-cli>)
    # tarvik-cli.exe --install-programmer through the simulated Uno's boot
    # loader: the cases of install_suite.py --wine.
    find_program(TARVIK_AVRDUDE avrdude)
    if(TARVIK_AVRDUDE AND TARGET tarvik_firmware_image)
        set(optiboot_build ${CMAKE_CURRENT_BINARY_DIR}/optiboot)
        add_custom_target(tarvik_wine_optiboot ALL
            COMMAND make -s -C ${PROJECT_SOURCE_DIR}/firmware optiboot BUILD=${optiboot_build}
            BYPRODUCTS ${optiboot_build}/optiboot_atmega328.elf
            COMMENT "Optiboot for the simulated Uno"
            VERBATIM)
        tarvik_add_script_cases(wine.install ${CMAKE_CURRENT_SOURCE_DIR}/arduino/install_suite.py PACED
                                LIST --wine ${TARVIK_WINE_RUN}
                                BEFORE --wine ${TARVIK_WINE_RUN}
                                       --sim ${native_sim}/fv1-programmer-sim
                                       --optiboot ${optiboot_build}/optiboot_atmega328.elf
                                       --hex ${PROJECT_BINARY_DIR}/firmware/fv1_programmer.hex
                                       --cli $<TARGET_FILE:tarvik-cli>)
    endif()
endif()

# tarvik-cli.exe ended by Ctrl-C and Ctrl-Break while its bank is staged.
add_executable(tarvik_console_event_tests wine/console_events_test.cpp)
target_link_libraries(tarvik_console_event_tests PRIVATE tarvik_test_support GTest::gtest_main
                      tarvik_warnings)
target_compile_definitions(tarvik_console_event_tests
                           PRIVATE TARVIK_CLI_EXE=L"Z:$<TARGET_FILE:tarvik-cli>")
add_dependencies(tarvik_console_event_tests tarvik-cli)
add_test(NAME wine.console_events
         COMMAND ${TARVIK_WINE_RUN} $<TARGET_FILE:tarvik_console_event_tests>)
set_tests_properties(wine.console_events PROPERTIES TIMEOUT 300)
