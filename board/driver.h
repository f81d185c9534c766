// The one loop that runs a LineJob on a serial port, with blocking calls:
// it hands the job what the port received and the time, carries out the
// steps the job gives in their order (sends the bytes, sets the baud rate,
// pulses the reset lines), and waits on the port until the job wants to be
// woken. Every front end with a SerialPort drives its jobs through it.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

#include "line_job.h"
#include "serial_port.h"

namespace tarvik::board {

using Clock = std::function<Time()>;
// Bytes done of bytes to do.
using Progress = std::function<void(std::size_t done, std::size_t total)>;
// Asked while the job runs: true stops it (LineJob::Cancel).
using ShouldStop = std::function<bool()>;

// Runs the job, started already, until it no longer runs. A port that fails
// ends it (LineJob::LineFailed); a port without reset lines goes on, as its
// board may reset when the port opens.
void Drive(LineJob& job, SerialPort& port, const Clock& clock = std::chrono::steady_clock::now,
           const Progress& progress = {}, const ShouldStop& cancelled = {});

}  // namespace tarvik::board
