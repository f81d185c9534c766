// tarvik-cli: converts the files named on its command line, as a drop of those
// files onto the window does.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "convert_file.h"

namespace tarvik::cli {

// Where the command line's own texts go.
class Console {
public:
    virtual ~Console() = default;
    virtual void Out(std::u16string_view text) = 0;
    virtual void Error(std::u16string_view text) = 0;
};

enum ExitStatus { kExitSuccess = 0, kExitFailure = 1, kExitUsage = 2 };

// arguments excludes the program name. Returns the exit status.
int Run(const std::vector<std::u16string>& arguments, Console& console, FileSystem& files,
        NarrowEncoder& encoder);

}  // namespace tarvik::cli
