#include "programmer.h"

#include <array>
#include <utility>

#include "fv1_protocol.h"

namespace tarvik::board {

static_assert(fv1_protocol::kBaudRate == kPortOpenBaud,
              "the firmware speaks at the rate every port opens at");

Programmer::Programmer(SerialPort& port, Clock clock, Timing timing)
    : port_(port), clock_(std::move(clock)), engine_(timing) {}

void Programmer::Run(const Progress& progress, const ShouldStop& cancelled) {
    std::array<std::uint8_t, 512> buffer;
    std::size_t count = 0;
    std::size_t shown = 0;
    try {
        for (;;) {
            if (cancelled && cancelled()) engine_.Cancel();
            const std::vector<std::uint8_t> send =
                engine_.Step(clock_(), std::span(buffer).first(count));
            if (!send.empty()) port_.Write(send);
            if (progress && engine_.done() != shown)
                progress(shown = engine_.done(), engine_.total());
            if (!engine_.Running()) return;
            const auto wait =
                std::chrono::ceil<std::chrono::milliseconds>(engine_.WakeAt() - clock_());
            count = port_.Read(buffer, std::max(wait, std::chrono::milliseconds(0)));
        }
    } catch (const PortError& error) {
        engine_.LineFailed(error.reason());
    }
}

ConnectResult Programmer::Connect(const ShouldStop& cancelled) {
    engine_.Connect(clock_());
    Run({}, cancelled);
    return engine_.Connected();
}

WriteResult Programmer::Write(const BankBytes& image, const std::vector<std::size_t>& programs,
                              const Progress& progress, const ShouldStop& cancelled) {
    engine_.Write(image, programs, clock_());
    Run(progress, cancelled);
    return engine_.Written();
}

ReadResult Programmer::Read(const Progress& progress, const ShouldStop& cancelled) {
    engine_.Read(clock_());
    Run(progress, cancelled);
    return engine_.ReadOut();
}

}  // namespace tarvik::board
