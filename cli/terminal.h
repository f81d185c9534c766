// What the board commands need of the terminal: whether standard error is
// one and how wide it is (for a progress bar), and the signals that ask the
// program to stop.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace tarvik::cli {

// The columns a text of ours takes on a terminal: East Asian wide
// characters (the Japanese texts) take two.
std::size_t ColumnsOf(std::u16string_view text);

// Whether the user has asked the program to stop.
class Interrupts {
public:
    virtual ~Interrupts() = default;
    virtual bool Interrupted() const = 0;
};

// The terminal as the board commands see it: the system's, or a test's.
class Terminal {
public:
    virtual ~Terminal() = default;
    // Whether standard error is a terminal.
    virtual bool ErrorIsTerminal() const = 0;
    // The columns of the terminal standard error writes to; 0 when it does
    // not say.
    virtual std::size_t ErrorColumns() const = 0;
    // The signals that ask the program to stop are noted, not obeyed, while
    // what this returns lives.
    virtual std::unique_ptr<Interrupts> CatchInterrupts() = 0;
};

// Standard error's terminal and the system's signals (InterruptCatcher).
Terminal& NativeTerminal();

// While it lives, Ctrl-C, SIGTERM and SIGHUP (Windows: Ctrl-C, Ctrl-Break
// and, for the few seconds Windows allows, the console window closed) do not
// end the program but are noted, so that the work can
// stop at a point of its choosing, say how far it came, and put back what
// it changed. A signal ignored when it starts (nohup's SIGHUP) stays
// ignored.
class InterruptCatcher final : public Interrupts {
public:
    InterruptCatcher();
    ~InterruptCatcher();
    InterruptCatcher(const InterruptCatcher&) = delete;
    InterruptCatcher& operator=(const InterruptCatcher&) = delete;

    bool Interrupted() const override;

private:
    // What the system keeps while the signals are caught.
    struct Held;
    std::unique_ptr<Held> held_;
};

}  // namespace tarvik::cli
