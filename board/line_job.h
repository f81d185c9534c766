// A job on the serial line to a board, as every engine of board/ is one: a
// state machine that does no I/O. It is given the bytes that arrived and the
// time, and says what to do to the line now, step by step in the order the
// steps must happen: bytes to send, a baud rate to set, a reset to pulse. A
// driver carries the steps out and wakes the job again by WakeAt() at the
// latest: the blocking one of driver.h, the page's with promises, or a test
// on simulated time.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace tarvik::board {

using Time = std::chrono::steady_clock::time_point;

namespace line_step {
struct Send {  // these bytes, in order
    std::vector<std::uint8_t> bytes;
    bool operator==(const Send&) const = default;
};
struct SetRate {  // the line at this baud rate from now on (8N1 stays)
    unsigned baud = 0;
    bool operator==(const SetRate&) const = default;
};
struct Reset {  // DTR and RTS low, then high; what arrived before is dropped
    bool operator==(const Reset&) const = default;
};
}  // namespace line_step

using LineStep = std::variant<line_step::Send, line_step::SetRate, line_step::Reset>;
using LineSteps = std::vector<LineStep>;

class LineJob {
public:
    virtual ~LineJob() = default;

    // The bytes that arrived up to `now` (none when a wait ended without
    // any); returns what to do to the line now, in order. The last call of
    // a job, the one after which it no longer runs, may return steps too
    // (the line put back at the rate it opened at, say).
    virtual LineSteps Step(Time now, std::span<const std::uint8_t> arrived) = 0;
    virtual bool Running() const = 0;
    // Step again at this time at the latest.
    virtual Time WakeAt() const = 0;

    // Stops the job as soon as it can without leaving anything half said;
    // the job's result tells how far it came.
    virtual void Cancel() = 0;
    // The port failed: the job ends.
    virtual void LineFailed(std::u16string reason) = 0;

    // Bytes done of bytes to do, for a progress bar; 0 of 0 where the job
    // has no such measure.
    virtual std::size_t done() const = 0;
    virtual std::size_t total() const = 0;
};

// Appends the bytes to the steps, to the Send step at their end if there is one.
void AddSend(LineSteps& steps, std::span<const std::uint8_t> bytes);

}  // namespace tarvik::board
