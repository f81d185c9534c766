/*
 * Runs a LineJob over a blocking SerialPort. Each turn hands the job the bytes from the last read
 * and the time, carries out its steps, reports progress when done() changes, and reads until the
 * job's wake time. A PortError from any port call ends the job through LineFailed.
 */
#include "driver.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <variant>

namespace tarvik::board {

namespace {

// One step, as the port does it.
void CarryOut(const LineStep& step, SerialPort& port) {
    if (const auto* send = std::get_if<line_step::Send>(&step)) {
        port.Write(send->bytes);
    } else if (const auto* rate = std::get_if<line_step::SetRate>(&step)) {
        port.SetBaud(rate->baud);
    } else {
        port.PulseReset();  // false without the lines: the board may reset on open
    }
}

}  // namespace

void Drive(LineJob& job, SerialPort& port, const Clock& clock, const Progress& progress,
           const ShouldStop& cancelled) {
    std::array<std::uint8_t, 512> buffer;
    std::size_t count = 0;
    std::size_t shown = 0;
    try {
        for (;;) {
            if (cancelled && cancelled()) job.Cancel();
            // count starts at 0, so the first Step gets no bytes.
            for (const LineStep& step : job.Step(clock(), std::span(buffer).first(count))) {
                CarryOut(step, port);
            }
            if (progress && job.done() != shown) progress(shown = job.done(), job.total());
            if (!job.Running()) return;
            // Rounded up so the read does not return just before the wake time. A wake time
            // already past gives a zero wait.
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(job.WakeAt() - clock());
            count = port.Read(buffer, std::max(wait, std::chrono::milliseconds(0)));
        }
    } catch (const PortError& error) {
        job.LineFailed(error.reason());
    }
}

}  // namespace tarvik::board
