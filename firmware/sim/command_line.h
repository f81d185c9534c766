// The command lines of fv1-eeprom-sim and fv1-programmer-sim.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "eeprom_24lc.h"

namespace fv1sim {

struct Options {
    std::optional<uint16_t> corrupt_address;  // --corrupt ADDRESS
    bool attach_eeprom = true;                // --no-eeprom leaves the bus empty
    double limit_seconds = 10.0;              // --limit SECONDS of simulated time
    std::string firmware;
    std::string image;
};

// What a command line asks for: the options, --help, or a usage error.
template <class ProgramOptions>
struct ParsedCommandLine {
    std::optional<ProgramOptions> options;
    std::string error;  // the usage error's words
    bool help = false;
};

extern const char kUsage[];
ParsedCommandLine<Options> ParseCommandLine(const std::vector<std::string>& args);

// fv1-programmer-sim: the programmer firmware on a serial line.
struct ProgrammerOptions {
    // A chip besides the one at 0x50: its bus address and image.
    struct OtherChip {
        uint8_t bus_address;
        std::string image;
    };
    std::string link;                         // names the pseudo-terminal
    std::string firmware;                     // the sketch's ELF; empty: a bare board
    std::string boot_loader;                  // --boot-loader ELF; empty: none
    std::string image;                        // --eeprom IMAGE; empty: none
    std::optional<uint32_t> corrupt_address;  // --corrupt ADDRESS
    bool attach_eeprom = true;                // --no-eeprom
    std::vector<OtherChip> others;            // --eeprom-at ADDRESS IMAGE
    const ChipKind* chip = &k24lc32a;         // --chip NAME
    bool write_protected = false;             // --write-protect
    uint32_t write_cycle_us = 5000;           // --write-cycle MS
    bool usb_16u2 = false;                    // --usb-16u2
    bool reset_on_open = false;               // --reset-on-open
    std::optional<uint64_t> damage_byte;      // --damage N
    std::optional<uint64_t> unplug_after;     // --unplug-after N
};

extern const char kProgrammerUsage[];
ParsedCommandLine<ProgrammerOptions> ParseProgrammerCommandLine(
    const std::vector<std::string>& args);

}  // namespace fv1sim
