// tarvik-cli's command line, read into what it asks for.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvik::cli {

enum class Verbosity { Quiet, Normal, Verbose };

struct Options {
    enum class Action { Convert, Help, Version, UsageError };
    Action action = Action::Convert;
    Verbosity verbosity = Verbosity::Normal;
    bool strict = false;
    std::vector<std::u16string_view> files;  // views into the arguments
    std::u16string_view unknownOption;       // for a usage error; empty: no FILE given
};

// arguments excludes the program name and must outlive the result.
Options ReadOptions(const std::vector<std::u16string>& arguments);

}  // namespace tarvik::cli
