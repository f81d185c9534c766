# CPack's settings: a ZIP of the Windows programs, a DEB of tarvik-cli.
set(CPACK_PACKAGE_NAME tarvik)
set(CPACK_PACKAGE_VENDOR "tarvik contributors")
set(CPACK_PACKAGE_CONTACT ${TARVIK_DEB_MAINTAINER})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "convert FV-1 assembler output into C headers of PROGMEM arrays")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_VERBATIM_VARIABLES ON)
# Staged files get the time of SOURCE_DATE_EPOCH before they are packed.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/source_date.cmake)

if(WIN32)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_PACKAGE_FILE_NAME tarvik-${PROJECT_VERSION}-win64)
    # Packed component by component, CPack takes each component's files in
    # sorted order rather than in the order the file system lists them; all
    # go into the one zip.
    set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
    set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
    set(CPACK_COMPONENTS_ALL ${CMAKE_INSTALL_DEFAULT_COMPONENT_NAME})
    set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
    set(CPACK_GENERATOR DEB)
    set(CPACK_DEBIAN_PACKAGE_NAME ${TARVIK_DEB_PACKAGE})
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
    # The first line of the Description field is the summary above; CPack
    # writes an empty line as " .", the end of a paragraph. The assembler of
    # FV-1 sources (.spn, .asm) gets its paragraph after bank mode's, once it
    # is in.
    set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
        "tarvik-cli turns what the Spin FV-1 DSP assemblers write, Intel HEX with
4-byte records or a UTF-16 C header, into a C header of
const unsigned char ROM_nn[] PROGMEM arrays, one per program, for AVR and
Arduino firmware. It warns about records it skips or takes as they stand.

Its bank mode (--bank) builds the 4,096 bytes of the FV-1's boot EEPROM,
eight programs, from the files other FV-1 tools write: Intel HEX with
records of any length, each byte placed at its address, raw .bin images,
and single programs moved into a slot. It writes the bank as the eight
arrays and, with --bin, also as the raw image; when any file has a problem,
nothing is written. --show lists the programs a bank holds, with their
CRC-32, --diff compares two banks program by program, and --list prints
them as FV-1 assembler source that assembles back to the same bytes.

With an Arduino Uno, --install-programmer puts the firmware fv1_programmer,
which the package carries in /usr/share/tarvik/firmware/, on the Uno
through its own boot loader. Then --flash writes the programs of any of
those files into the 24LC32A EEPROM and verifies them, and --read saves all
its bytes.

--simulate runs one program of a bank on a WAV file as the FV-1 runs it
and writes what its outputs give as another WAV file.

/usr/share/tarvik/tarvik.html does the same in a web browser, offline,
with nothing installed: the conversion, and a workbench of the bank's
eight slots with their listings and downloads and a player that runs each
program as --simulate does while its pots are turned, and in browsers with
Web Serial, writing and reading the EEPROM and installing the firmware on
the Uno.")
endif()

include(CPack)
