// tarvik-cli: converts the files named on its command line, as a drop of those
// files onto the window does, and says what it noticed.
#pragma once

#include <string>
#include <vector>

#include "console.h"
#include "file_io.h"
#include "language.h"
#include "narrow_encoder.h"

namespace tarvik::cli {

enum ExitStatus { kExitSuccess = 0, kExitFailure = 1, kExitUsage = 2 };

// What a run works with: the system's pieces, or a test's.
struct Surroundings {
    Console& console;
    FileSystem& files;
    NarrowEncoder& encoder;
    Language language;
};

// arguments excludes the program name. Returns the exit status.
int Run(const std::vector<std::u16string>& arguments, const Surroundings& surroundings);

}  // namespace tarvik::cli
