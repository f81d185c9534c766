// The Uno's serial line on a pseudo-terminal, as its USB serial port would
// be: a host opens the terminal (a symbolic link names it) at 115200 baud
// and talks to the firmware's Serial.
//
// Bytes move one each way per byte time of the wire (Uno::kCyclesPerSerialByte
// of simulated time): what the host writes reaches USART0's receiver when
// its FIFO has room, and what the firmware sends comes out of the terminal
// at the same pace. While no process holds the terminal open, the firmware's
// output is lost, as it is on a port nobody listens to.
//
// Hooks for tests, each as a real line can fail:
// - reset on open: the board resets when the host opens the port (an Uno's
//   DTR does that); what arrives while the chip starts up is lost, and its
//   boot loader drops what arrives in the first half second. A Uno with the
//   boot loader in its flash runs it instead: after the start-up every byte
//   reaches the receiver at the wire's pace, and what the chip's receiver
//   cannot hold (Uno::kChipReceiverBytes) is lost, as it is while the boot
//   loader blinks its LED;
// - damage: the n-th byte from the host arrives with a bit flipped, once;
// - unplug: after n bytes from the host the line is gone, as when the board
//   is unplugged.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "uno.h"

namespace fv1sim {

struct LineHooks {
    bool reset_on_open = false;
    std::optional<uint64_t> damage_byte;   // counted from 0 over every byte received
    std::optional<uint64_t> unplug_after;  // bytes received
};

class PtyLine {
public:
    static constexpr double kBootSeconds = 0.5;

    // Opens a pseudo-terminal in raw mode and points `link` at it; throws
    // std::runtime_error when it cannot, or when `link` names something
    // other than a symbolic link.
    PtyLine(Uno& uno, std::string link, LineHooks hooks);
    ~PtyLine();  // closes the terminal and removes the link
    PtyLine(const PtyLine&) = delete;
    PtyLine& operator=(const PtyLine&) = delete;

    const std::string& Terminal() const { return terminal_; }

    // One byte time: looks at the terminal and moves a byte each way.
    void Tick();

    bool Unplugged() const { return master_ < 0; }

    struct Counts {
        uint64_t opened = 0;    // times a host opened the port
        uint64_t received = 0;  // bytes handed to the firmware
        uint64_t dropped = 0;   // bytes lost while the board was booting
        uint64_t damaged = 0;   // bytes handed on with a bit flipped
        uint64_t sent = 0;      // bytes the host could read
    };
    const Counts& counts() const { return counts_; }

private:
    void ReadHost();
    void Opened();
    void Unplug();

    Uno& uno_;
    std::string link_;
    LineHooks hooks_;
    int master_ = -1;
    std::string terminal_;
    bool host_present_ = false;
    uint64_t booting_until_ = 0;  // cycle
    std::deque<uint8_t> from_host_;
    std::deque<uint8_t> to_host_;
    Counts counts_;
};

}  // namespace fv1sim
