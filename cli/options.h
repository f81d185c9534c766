// tarvik-cli's command line, read into what it asks for.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "messages.h"
#include "program_layout.h"

namespace tarvik::cli {

enum class Verbosity { Quiet, Normal, Verbose };

struct Options {
    enum class Action { Convert, Bank, Help, Version, UsageError };
    Action action = Action::Convert;
    Verbosity verbosity = Verbosity::Normal;
    bool strict = false;
    // Views into the arguments. files[i] goes to slots[i] in bank mode, if set.
    std::vector<std::u16string_view> files;
    std::vector<std::optional<unsigned>> slots;
    // Bank mode: the header, the image (empty: none) and the fill word.
    std::u16string_view bankOutput;
    std::u16string_view binOutput;
    InstructionWord fill = kNoOperation;
    // A usage error: what is wrong, and the argument it concerns.
    Message problem = Message::NoFile;
    std::u16string_view argument;
};

// arguments excludes the program name and must outlive the result.
Options ReadOptions(const std::vector<std::u16string>& arguments);

}  // namespace tarvik::cli
