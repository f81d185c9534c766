// tarvik-cli's command line, read into what it asks for.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "messages.h"
#include "program_layout.h"

namespace tarvik::cli {

enum class Verbosity { Quiet, Normal, Verbose };

// The usual crystal of an FV-1, and the clocks --clock takes.
constexpr std::uint32_t kDefaultClock = 32768;
constexpr std::uint32_t kLowestClock = 1000;
constexpr std::uint32_t kHighestClock = 200000;

// A value for the words of a usage error: a text from the command line (shown
// escaped) or from the table of options, a number, or a list of mode options.
struct ModeList {
    std::vector<std::u16string_view> options;
    bool operator==(const ModeList&) const = default;
};
using UsageValue = std::variant<std::u16string_view, unsigned, ModeList>;

struct Options {
    enum class Action {
        Convert,
        Bank,
        Show,
        List,
        Diff,
        Flash,
        Read,
        Install,
        Simulate,
        Help,
        Version,
        UsageError
    };
    Action action = Action::Convert;
    Verbosity verbosity = Verbosity::Normal;
    bool strict = false;
    // Views into the arguments. Where a bank is read (--bank, --show,
    // --flash), only program froms[i] of files[i] is taken, if set, and it
    // goes to slots[i], if set; with --read, files holds IMAGE.bin.
    std::vector<std::u16string_view> files;
    std::vector<std::optional<unsigned>> slots;
    std::vector<std::optional<unsigned>> froms;
    // Bank mode: the header, the image (empty: none); --bank and --show: the
    // fill word.
    std::u16string_view bankOutput;
    std::u16string_view binOutput;
    InstructionWord fill = kNoOperation;
    // --flash, --read and --install-programmer: the serial port.
    std::u16string_view port;
    // --simulate: IN.wav and OUT.wav; the program to run (none: the one
    // program of the bank that is not empty), the pots (0 to 1), the seconds
    // of silence after the input and the chip's clock in Hz.
    std::u16string_view simulateInput;
    std::u16string_view simulateOutput;
    std::optional<unsigned> program;
    std::array<double, 3> pots{0.5, 0.5, 0.5};
    double tail = 0;
    std::uint32_t clock = kDefaultClock;
    // A usage error: what is wrong, and the values its words take, {0} first.
    Message problem = Message::NoFile;
    std::vector<UsageValue> values;
};

// arguments excludes the program name and must outlive the result.
Options ReadOptions(const std::vector<std::u16string>& arguments);

// The usage, one form a mode, each form as its items ("tarvik-cli", "--bank
// OUTPUT.h", "[--bin IMAGE.bin]", ...), from the table the checks read.
std::vector<std::vector<std::u16string>> UsageForms();

}  // namespace tarvik::cli
