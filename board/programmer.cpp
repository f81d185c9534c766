/*
 * Runs each Engine job to its end on a port: the job is started at the clock's time, the driver
 * steps it until it stops or is cancelled, and then the engine's result for that job is read.
 */
#include "programmer.h"

#include <utility>

#include "fv1_protocol.h"

namespace tarvik::board {

// The firmware's baud rate must equal the rate a port opens at, so no rate change is needed before
// connecting.
static_assert(fv1_protocol::kBaudRate == kPortOpenBaud,
              "the firmware speaks at the rate every port opens at");

Programmer::Programmer(SerialPort& port, Clock clock, Timing timing)
    : port_(port), clock_(std::move(clock)), engine_(timing) {}

ConnectResult Programmer::Connect(const ShouldStop& cancelled) {
    engine_.Connect(clock_());
    // Connect passes an empty progress, as hello has no bytes to count.
    Drive(engine_, port_, clock_, {}, cancelled);
    return engine_.Connected();
}

WriteResult Programmer::Write(const BankBytes& image, const std::vector<std::size_t>& programs,
                              const Progress& progress, const ShouldStop& cancelled) {
    engine_.Write(image, programs, clock_());
    Drive(engine_, port_, clock_, progress, cancelled);
    return engine_.Written();
}

ReadResult Programmer::Read(const Progress& progress, const ShouldStop& cancelled) {
    engine_.Read(clock_());
    Drive(engine_, port_, clock_, progress, cancelled);
    return engine_.ReadOut();
}

}  // namespace tarvik::board
