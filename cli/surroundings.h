// What every command of tarvik-cli runs with and ends with: the system's
// pieces (or a test's), and the exit statuses.
#pragma once

#include "console.h"
#include "file_io.h"
#include "language.h"
#include "narrow_encoder.h"
#include "serial_port.h"
#include "terminal.h"

namespace tarvik::cli {

enum ExitStatus { kExitSuccess = 0, kExitFailure = 1, kExitUsage = 2 };

// What a run works with: the system's pieces, or a test's.
struct Surroundings {
    Console& console;
    FileSystem& files;
    NarrowEncoder& encoder;
    SerialPorts& ports;
    Terminal& terminal;
    Language language;
};

}  // namespace tarvik::cli
