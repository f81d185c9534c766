// The command line of fv1-eeprom-sim.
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

extern const char kUsage[];

// Returns the options, or an error message for a usage error.
struct ParsedCommandLine {
    std::optional<Options> options;
    std::string error;
    bool help = false;
};
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

}  // namespace fv1sim
