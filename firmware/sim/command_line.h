// The command lines of fv1-eeprom-sim and fv1-programmer-sim.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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
    std::string link;                         // names the pseudo-terminal
    std::string firmware;                     // the sketch's ELF; empty: a bare board
    std::string boot_loader;                  // --boot-loader ELF; empty: none
    std::string image;                        // --eeprom IMAGE; empty: none
    std::optional<uint16_t> corrupt_address;  // --corrupt ADDRESS
    bool attach_eeprom = true;                // --no-eeprom
    bool reset_on_open = false;               // --reset-on-open
    std::optional<uint64_t> damage_byte;      // --damage N
    std::optional<uint64_t> unplug_after;     // --unplug-after N
};

extern const char kProgrammerUsage[];
ParsedCommandLine<ProgrammerOptions> ParseProgrammerCommandLine(
    const std::vector<std::string>& args);

}  // namespace fv1sim
