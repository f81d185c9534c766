// An upload through the Uno's boot loader on a serial port, with blocking
// calls: the UploadEngine does the protocol, this moves it on with the
// port's bytes, the clock, the baud rate and the reset line.
#pragma once

#include <span>

#include "boot_loader.h"
#include "programmer.h"
#include "serial_port.h"

namespace tarvik::board {

// Runs an upload to its end and returns its problem, or nothing when the
// firmware is on the board and started. The port is left at 115200 baud.
std::optional<UploadProblem> Upload(SerialPort& port, std::span<const FlashBytes> firmware,
                                    const Progress& progress = {}, const ShouldStop& cancelled = {},
                                    const Clock& clock = std::chrono::steady_clock::now,
                                    UploadTiming timing = {});

}  // namespace tarvik::board
