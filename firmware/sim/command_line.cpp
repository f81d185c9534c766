/*
 * Turns the argument lists of fv1-eeprom-sim and fv1-programmer-sim into their option structs.
 * Each parser hands Walk a lambda that recognises its own options and pulls an option's value
 * through the `next` callback Walk supplies. Walk collects the operands and stops at the first
 * usage error or at --help. Each parser then checks the operand count, and the programmer's parser
 * also checks --corrupt against the chosen chip, before it stores the operands. A result carries
 * options, the help flag or an error string, and never options together with an error.
 */
#include "command_line.h"

#include <cerrno>
#include <cstdlib>
#include <iterator>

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

// A number below `limit`, decimal or 0x...
std::optional<unsigned long> ParseAddress(const std::string& text, unsigned long limit) {
    // strtoul would accept a sign and negate "-1" into a huge value, so a sign is refused before
    // it runs; empty text has no digits at all.
    if (text.empty() || text[0] == '-' || text[0] == '+') return std::nullopt;
    char* end = nullptr;
    errno = 0;
    // Base 0 lets strtoul read 0x... as hex, and a lone leading 0 makes the number octal, so "010"
    // is 8.
    const unsigned long value = std::strtoul(text.c_str(), &end, 0);
    // errno catches overflow and *end catches trailing text such as "12k". The bound is exclusive:
    // with limit 4096, 4095 passes and 4096 fails.
    if (errno != 0 || *end != '\0' || value >= limit) return std::nullopt;
    return value;
}

// 0x50 to 0x57.
std::optional<uint8_t> ParseBusAddress(const std::string& text) {
    // Parsing against one past 0x57 caps the value at the top; the lower bound is tested on its
    // own, so 0x58 fails the first test and 0x4F the second.
    const auto value = ParseAddress(text, Eeprom24lc::kLastBusAddress + 1u);
    if (!value || *value < Eeprom24lc::kFirstBusAddress) return std::nullopt;
    return static_cast<uint8_t>(*value);
}

std::optional<uint64_t> ParseCount(const std::string& text) {
    // Requiring a leading digit stops strtoull from skipping whitespace or taking a sign. Base 10
    // means "0x10" stops at 'x' and fails the *end test.
    if (text.empty() || text[0] < '0' || text[0] > '9') return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return std::nullopt;
    return value;
}

std::optional<double> ParseSeconds(const std::string& text) {
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    // Empty text would pass the *end test, because strtod leaves end on the terminating zero, so
    // it is rejected explicitly. !(value > 0) also rejects NaN, since every comparison with NaN is
    // false, and the 1e6 cap rejects infinity.
    if (text.empty() || errno != 0 || *end != '\0' || !(value > 0) || value > 1e6) {
        return std::nullopt;
    }
    return value;
}

// What both command lines share: --help or -h, "--" before operands that
// begin with '-', and operands. EACH_OPTION is given every other argument
// that begins with '-' and a function that takes the value after it ("" when
// none is left); it returns the words of a usage error, or "" when it took
// the option.
template <class EachOption>
std::string Walk(const std::vector<std::string>& args, bool& help,
                 std::vector<std::string>& operands, EachOption each_option) {
    // One left-to-right pass in which options and operands may be interleaved, so "a --no-eeprom
    // b" yields operands a and b.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Help overrides everything after it, but an error returned by an earlier option has
        // already ended the walk.
        if (arg == "--help" || arg == "-h") {
            help = true;
            return {};
        }
        if (arg == "--") {
            // Everything after "--" is an operand, even "--help".
            operands.insert(operands.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                            args.end());
            break;
        }
        // A lone "-" is an operand, not an option.
        if (arg.size() > 1 && arg[0] == '-') {
            // The lambda advances the shared index, so the loop skips the value it returns. At the
            // end of the list it returns "" without advancing, and each option reports that as a
            // missing value.
            const auto next = [&args, &i]() {
                return i + 1 < args.size() ? args[++i] : std::string();
            };
            std::string error = each_option(arg, next);
            if (!error.empty()) return error;
        } else {
            operands.push_back(arg);
        }
    }
    return {};
}

}  // namespace

ParsedCommandLine<Options> ParseCommandLine(const std::vector<std::string>& args) {
    ParsedCommandLine<Options> result;
    Options options;
    std::vector<std::string> operands;
    // Captures options by reference, so each recognised option edits the struct that becomes the
    // result. A repeated option overwrites its earlier value.
    const auto take = [&options](const std::string& option, auto next) -> std::string {
        if (option == "--corrupt") {
            // Here the EEPROM is the 24LC32A, so 4096 is the exclusive bound and the cast to
            // uint16_t keeps every bit.
            const auto address = ParseAddress(next(), k24lc32a.size);
            if (!address) return "--corrupt needs an address from 0 to 4095";
            options.corrupt_address = static_cast<uint16_t>(*address);
        } else if (option == "--limit") {
            const auto seconds = ParseSeconds(next());
            if (!seconds) return "--limit needs a number of seconds greater than 0";
            options.limit_seconds = *seconds;
        } else if (option == "--no-eeprom") {
            options.attach_eeprom = false;
        } else {
            return "unknown option " + option;
        }
        return {};
    };
    // Walk sets result.help directly; its return value is the first usage error, or "".
    result.error = Walk(args, result.help, operands, take);
    if (result.help || !result.error.empty()) return result;
    // Exactly two operands, firmware then image; one or three is an error.
    if (operands.size() != 2) {
        result.error = "a firmware ELF file and an EEPROM image path are needed";
        return result;
    }
    options.firmware = operands[0];
    options.image = operands[1];
    result.options = options;
    return result;
}

const char kProgrammerUsage[] =
    "usage: fv1-programmer-sim [--eeprom IMAGE] [--eeprom-at ADDRESS IMAGE]... [--chip NAME]\n"
    "                          [--corrupt ADDRESS] [--no-eeprom] [--write-protect]\n"
    "                          [--write-cycle MS] [--usb-16u2] [--reset-on-open] [--damage N]\n"
    "                          [--unplug-after N] [--boot-loader BOOT_ELF] LINK [FIRMWARE_ELF]\n"
    "Runs FIRMWARE_ELF on a simulated Arduino Uno whose I2C bus holds a 24LC32A EEPROM at\n"
    "address 0x50 and whose serial line is a new pseudo-terminal, named by the symbolic\n"
    "link LINK, at the baud rate the host sets (115200 when it opens), in real time.\n"
    "Prints \"fv1-programmer-sim: ready on LINK\" once LINK is there. Runs until SIGINT or\n"
    "SIGTERM, then writes each EEPROM back to its IMAGE and prints how often the port was\n"
    "opened, the bytes each way and the time.\n"
    "  --eeprom IMAGE     the bytes of the EEPROM at 0x50, read at start (erased, 0xFF, when\n"
    "                     the file does not exist) and written back at the end\n"
    "  --eeprom-at ADDRESS IMAGE  another EEPROM, at ADDRESS (0x51 to 0x57), its bytes in\n"
    "                     IMAGE as with --eeprom\n"
    "  --chip NAME        the EEPROMs are 24lc32a (the default), 24lc64, 24lc128, 24lc256\n"
    "                     or 24lc512: their size and page, and the size of their images\n"
    "  --corrupt ADDRESS  the EEPROM at 0x50 stores the byte written at ADDRESS (decimal\n"
    "                     or 0x..., below its size) with bit 0 flipped\n"
    "  --no-eeprom        nothing answers at 0x50\n"
    "  --write-protect    the EEPROMs' WP pin is held high: they acknowledge every write\n"
    "                     and keep nothing\n"
    "  --write-cycle MS   an EEPROM's write cycle takes MS milliseconds (1 to 10; 5 by\n"
    "                     default, the 24LC32A's most); acknowledge polling finds its end\n"
    "  --usb-16u2         the Uno's USB chip passes the board's bytes to the host only at\n"
    "                     each 4.096 ms timer overflow or once more than 96 wait\n"
    "  --reset-on-open    the board resets when a host opens the port and drops what\n"
    "                     arrives in its first 0.5 s, as an Uno's boot loader does\n"
    "  --damage N         byte N (from 0) that the host sends arrives with a bit flipped\n"
    "  --unplug-after N   the line is gone after N bytes from the host, as when the board\n"
    "                     is unplugged\n"
    "  --boot-loader BOOT_ELF  the boot loader (Optiboot, at 0x7E00) is in the flash too and\n"
    "                     the chip starts there; a reset on open runs it, and it may\n"
    "                     write the flash. Without FIRMWARE_ELF the board is bare\n";

ParsedCommandLine<ProgrammerOptions> ParseProgrammerCommandLine(
    const std::vector<std::string>& args) {
    ParsedCommandLine<ProgrammerOptions> result;
    ProgrammerOptions options;
    std::vector<std::string> operands;
    const auto take = [&options](const std::string& option, auto next) -> std::string {
        if (option == "--eeprom") {
            options.image = next();
            if (options.image.empty()) return "--eeprom needs an image file";
        } else if (option == "--corrupt") {
            // --chip may come later on the line, so the address is first bounded by the largest
            // kind (65536) and then checked against the chosen chip after Walk.
            const auto address = ParseAddress(next(), kChipKinds[std::size(kChipKinds) - 1].size);
            if (!address) return "--corrupt needs an address below the EEPROM's size";
            options.corrupt_address = static_cast<uint32_t>(*address);
        } else if (option == "--eeprom-at") {
            const auto address = ParseBusAddress(next());
            const std::string image = next();
            // Both values are consumed even when the address is bad. 0x50 is refused because it is
            // the main chip's address.
            if (!address || *address == Eeprom24lc::kFirstBusAddress || image.empty()) {
                return "--eeprom-at needs a bus address from 0x51 to 0x57 and an image file";
            }
            // Two --eeprom-at chips may not share an address; a repeated --eeprom just replaces
            // the image.
            for (const auto& other : options.others) {
                if (other.bus_address == *address) return "--eeprom-at: that address is taken";
            }
            options.others.push_back({*address, image});
        } else if (option == "--chip") {
            // An unknown name leaves chip null, and the error returned here means no result ever
            // holds a null chip.
            options.chip = ChipKindNamed(next());
            if (!options.chip) return "--chip needs 24lc32a, 24lc64, 24lc128, 24lc256 or 24lc512";
        } else if (option == "--write-cycle") {
            const auto milliseconds = ParseCount(next());
            if (!milliseconds || *milliseconds < 1 || *milliseconds > 10) {
                return "--write-cycle needs milliseconds from 1 to 10";
            }
            // The range check comes before the multiplication, so 7 becomes 7000 µs and the
            // product always fits.
            options.write_cycle_us = static_cast<uint32_t>(*milliseconds * 1000);
        } else if (option == "--write-protect") {
            options.write_protected = true;
        } else if (option == "--usb-16u2") {
            options.usb_16u2 = true;
        } else if (option == "--damage" || option == "--unplug-after") {
            const auto count = ParseCount(next());
            if (!count) return option + " needs a number of bytes";
            (option == "--damage" ? options.damage_byte : options.unplug_after) = *count;
        } else if (option == "--no-eeprom") {
            options.attach_eeprom = false;
        } else if (option == "--reset-on-open") {
            options.reset_on_open = true;
        } else if (option == "--boot-loader") {
            options.boot_loader = next();
            if (options.boot_loader.empty()) return "--boot-loader needs an ELF file";
        } else {
            return "unknown option " + option;
        }
        return {};
    };
    result.error = Walk(args, result.help, operands, take);
    if (result.help || !result.error.empty()) return result;
    // Two operands are the link and the firmware. A single operand, the link alone, is allowed
    // only with --boot-loader, which gives a bare board running the boot loader.
    if (operands.size() != 2 && (operands.size() != 1 || options.boot_loader.empty())) {
        result.error = "a link for the serial line and a firmware ELF are needed";
        return result;
    }
    // The chip is settled now: with --chip 24lc64, --corrupt 0x2000 (8192) passed the first bound
    // but fails here.
    if (options.corrupt_address && *options.corrupt_address >= options.chip->size) {
        result.error = "--corrupt needs an address below the EEPROM's size";
        return result;
    }
    // operands[0] exists because the check above demands at least one operand.
    options.link = operands[0];
    if (operands.size() == 2) options.firmware = operands[1];
    result.options = options;
    return result;
}

}  // namespace fv1sim
