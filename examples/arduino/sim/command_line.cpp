/*
 * Parses fv1-eeprom-sim's arguments into Options. An option's value is the next argument, taken
 * whatever it looks like, and a repeated option overrides the earlier one. The first problem ends
 * parsing with an error. options is set only when exactly two operands remain.
 */
#include "command_line.h"

#include <cerrno>
#include <cstdlib>

#include "eeprom_24lc32a.h"

namespace fv1sim {

const char kUsage[] =
    "usage: fv1-eeprom-sim [--corrupt ADDRESS] [--no-eeprom] [--limit SECONDS] FIRMWARE_ELF "
    "EEPROM_IMAGE\n"
    "Runs FIRMWARE_ELF on a simulated Arduino Uno whose I2C bus holds a 24LC32A EEPROM at\n"
    "address 0x50, relays its serial output, and writes the EEPROM's 4096 bytes to\n"
    "EEPROM_IMAGE. Exit status 0 when the sketch printed its success line, 1 otherwise.\n"
    "  --corrupt ADDRESS  the EEPROM stores the byte written at ADDRESS (0-4095, or 0x...)\n"
    "                     with bit 0 flipped\n"
    "  --no-eeprom        nothing answers on the bus\n"
    "  --limit SECONDS    simulated time after which the run ends (default 10)\n";

namespace {

std::optional<unsigned long> ParseAddress(const std::string& text) {
    // strtoul would accept a minus sign and wrap the value, so signs are refused first. Base 0
    // takes decimal, 0x... hex, and a leading 0 as octal: 010 is 8.
    if (text.empty() || text[0] == '-' || text[0] == '+') return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const unsigned long value = std::strtoul(text.c_str(), &end, 0);
    if (errno != 0 || *end != '\0' || value >= Eeprom24lc32a::kSize) return std::nullopt;
    return value;
}

std::optional<double> ParseSeconds(const std::string& text) {
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    // !(value > 0) refuses zero, negatives and NaN alike; the upper bound also refuses inf.
    if (text.empty() || errno != 0 || *end != '\0' || !(value > 0) || value > 1e6) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    ParsedCommandLine result;
    Options options;
    std::vector<std::string> operands;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool has_value = i + 1 < args.size();
        // Help returns at once, so it wins over anything after it, but an error in an earlier
        // option is reported instead.
        if (arg == "--help" || arg == "-h") {
            result.help = true;
            return result;
        } else if (arg == "--corrupt") {
            const auto address = has_value ? ParseAddress(args[++i]) : std::nullopt;
            if (!address) {
                result.error = "--corrupt needs an address from 0 to 4095";
                return result;
            }
            options.corrupt_address = static_cast<uint16_t>(*address);
        } else if (arg == "--limit") {
            const auto seconds = has_value ? ParseSeconds(args[++i]) : std::nullopt;
            if (!seconds) {
                result.error = "--limit needs a number of seconds greater than 0";
                return result;
            }
            options.limit_seconds = *seconds;
        } else if (arg == "--no-eeprom") {
            options.attach_eeprom = false;
        } else if (arg == "--") {
            operands.insert(operands.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                            args.end());
            break;
        } else if (arg.size() > 1 && arg[0] == '-') {
            result.error = "unknown option " + arg;
            return result;
        } else {
            operands.push_back(arg);
        }
    }
    // Too few and too many operands get the same message.
    if (operands.size() != 2) {
        result.error = "a firmware ELF file and an EEPROM image path are needed";
        return result;
    }
    options.firmware = operands[0];
    options.image = operands[1];
    result.options = options;
    return result;
}

}  // namespace fv1sim
