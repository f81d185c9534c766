// A session with the fv1_programmer firmware on a serial port, with blocking
// calls: the Engine does the protocol, this moves it on with the port's
// bytes and the clock.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <vector>

#include "engine.h"
#include "serial_port.h"

namespace tarvik::board {

using Clock = std::function<Time()>;
// Bytes done of bytes to do.
using Progress = std::function<void(std::size_t done, std::size_t total)>;
// Asked while the session waits: true stops it (Engine::Cancel).
using ShouldStop = std::function<bool()>;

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
    // Moves the engine on until its job ends.
    void Run(const Progress& progress, const ShouldStop& cancelled);

    SerialPort& port_;
    Clock clock_;
    Engine engine_;
};

}  // namespace tarvik::board
