// tarvik-cli's command line, read into what it asks for.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "dialect.h"
#include "messages.h"
#include "program_layout.h"

namespace tarvik::cli {

enum class Verbosity { Quiet, Normal, Verbose };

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
    // Where a bank is read: the rules every FV-1 source is read by, whatever
    // its name says.
    std::optional<assembling::Dialect> dialect;
    // --flash, --read and --install-programmer: the serial port.
    std::u16string_view port;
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
