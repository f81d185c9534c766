// The Uno's serial line on a pseudo-terminal, as its USB serial port would
// be: a host opens the terminal (a symbolic link names it) and talks to the
// firmware's Serial, at the baud rate the host sets on the terminal (115200
// as it opens it), as the Uno's USB chip takes the rate from its host.
//
// A byte moves from the host to USART0's receiver every byte time of the
// host's rate (ten bits) when its FIFO has room; what the firmware sends
// comes out of the terminal as the USART sends it. When the host's rate and
// the one the firmware set differ by more than a UART bears (3%), every byte
// arrives as another one, either way, as on a real line. While no process
// holds the terminal open, the firmware's output is lost, as it is on a port
// nobody listens to.
//
// The Uno's USB chip, an ATmega16U2, may be modelled: it passes the board's
// bytes to the host only at each overflow of its 4.096 ms timer, or as soon
// as more than 96 wait.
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
    bool usb_16u2 = false;                 // the USB chip's pace of answers
};

class PtyLine {
public:
    static constexpr double kBootSeconds = 0.5;
    // The USB chip's timer: 4.096 ms at 16 MHz is 65,536 cycles.
    static constexpr uint64_t kUsbFlushCycles = 65536;
    static constexpr std::size_t kUsbMostWaiting = 96;

    // Opens a pseudo-terminal in raw mode at 115200 baud and points `link`
    // at it; throws std::runtime_error when it cannot, or when `link` names
    // something other than a symbolic link.
    PtyLine(Uno& uno, std::string link, LineHooks hooks);
    ~PtyLine();  // closes the terminal and removes the link
    PtyLine(const PtyLine&) = delete;
    PtyLine& operator=(const PtyLine&) = delete;

    const std::string& Terminal() const { return terminal_; }

    // One byte time at the host's rate: looks at the terminal and moves a
    // byte each way.
    void Tick();
    // The cycles of one byte time at the host's rate, as the next Tick
    // counts it.
    uint64_t CyclesPerTick() const;

    bool Unplugged() const { return master_ < 0; }

    struct Counts {
        uint64_t opened = 0;    // times a host opened the port
        uint64_t received = 0;  // bytes handed to the firmware
        uint64_t dropped = 0;   // bytes lost while the board was booting
        uint64_t damaged = 0;   // bytes handed on with a bit flipped
        uint64_t sent = 0;      // bytes the host could read
        uint64_t garbled = 0;   // bytes that crossed rates that differ
    };
    const Counts& counts() const { return counts_; }

private:
    void ReadHost();
    void Opened();
    void Unplug();
    void FollowHostRate();
    bool RatesMatch() const;
    void PassToHost();

    Uno& uno_;
    std::string link_;
    LineHooks hooks_;
    int master_ = -1;
    std::string terminal_;
    bool host_present_ = false;
    uint64_t booting_until_ = 0;  // cycle
    unsigned host_baud_ = 115200;
    unsigned ticks_ = 0;
    std::deque<uint8_t> from_host_;
    std::deque<uint8_t> to_host_;  // what the USB chip holds, with the 16U2
    std::deque<uint8_t> wire_;     // what the terminal takes next
    uint64_t flushed_at_ = 0;      // the USB chip's last timer overflow, in its periods
    Counts counts_;
};

}  // namespace fv1sim
