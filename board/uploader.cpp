/*
 * Runs the UploadEngine, which keeps the protocol state and decides when to wait, through blocking
 * port calls. Each pass gives the engine the clock and the bytes read since the last pass, then
 * does what it asks, in this order: a baud change, a reset pulse, then bytes to send. Progress is
 * reported when the done count moves. A PortError ends the loop and is passed to the engine as a
 * failed line, and the engine's problem is the result.
 */
#include "uploader.h"

#include <algorithm>
#include <array>

namespace tarvik::board {

static_assert(UploadEngine::kBauds.front() == kPortOpenBaud,
              "an upload begins at the rate the port opens at, and leaves it there");

std::optional<UploadProblem> Upload(SerialPort& port, std::span<const FlashBytes> firmware,
                                    const Progress& progress, const ShouldStop& cancelled,
                                    const Clock& clock, UploadTiming timing) {
    UploadEngine engine(firmware, timing);
    std::array<std::uint8_t, 512> buffer;
    std::size_t count = 0;
    std::size_t shown = 0;
    unsigned baud = UploadEngine::kBauds.front();
    unsigned resets = 0;
    engine.Start(clock());
    try {
        for (;;) {
            if (cancelled && cancelled()) engine.Cancel();
            const std::vector<std::uint8_t> send =
                engine.Step(clock(), std::span(buffer).first(count));
            // baud always holds the port's current rate, so SetBaud is called only when the
            // engine's rate changes.
            if (engine.Baud() != baud) port.SetBaud(baud = engine.Baud());
            if (engine.Resets() != resets) {
                resets = engine.Resets();
                port.PulseReset();  // a port without the lines goes on: its board may reset on open
            }
            if (!send.empty()) port.Write(send);
            if (progress && engine.done() != shown) progress(shown = engine.done(), engine.total());
            if (!engine.Running()) break;
            const auto wait =
                std::chrono::ceil<std::chrono::milliseconds>(engine.WakeAt() - clock());
            // ceil keeps the read from waking before WakeAt. A wake time already past gives a wait
            // of zero, so Read returns with whatever is there. count is the length the next Step
            // sees.
            count = port.Read(buffer, std::max(wait, std::chrono::milliseconds(0)));
        }
        // This is reached only when the loop ends normally; a PortError skips it.
        if (baud != UploadEngine::kBauds.front()) port.SetBaud(UploadEngine::kBauds.front());
    } catch (const PortError& error) {
        engine.LineFailed(error.reason());
    }
    return engine.problem();
}

}  // namespace tarvik::board
