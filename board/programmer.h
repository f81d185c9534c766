// A session with the fv1_programmer firmware on a serial port, with blocking
// calls: each job of the Engine, run to its end by the driver.
#pragma once

#include <chrono>
#include <cstddef>
#include <vector>

#include "driver.h"
#include "engine.h"
#include "serial_port.h"

namespace tarvik::board {

class Programmer {
public:
    explicit Programmer(SerialPort& port, Clock clock = std::chrono::steady_clock::now,
                        Timing timing = {});

    // Engine::Connect, Write and Read, run to their end.
    ConnectResult Connect(const ShouldStop& cancelled = {});
    WriteResult Write(const BankBytes& image, const std::vector<std::size_t>& programs,
                      const Progress& progress = {}, const ShouldStop& cancelled = {});
    ReadResult Read(const Progress& progress = {}, const ShouldStop& cancelled = {});

private:
    SerialPort& port_;
    Clock clock_;
    Engine engine_;
};

}  // namespace tarvik::board
