// What the board commands need of the terminal: whether standard error is
// one (for a progress bar), and Ctrl-C.
#pragma once

#ifndef _WIN32
#include <signal.h>
#endif

namespace tarvik::cli {

bool StandardErrorIsTerminal();

// While it lives, Ctrl-C does not end the program but is noted, so that the
// work can stop at a point of its choosing and say how far it came.
class InterruptCatcher {
public:
    InterruptCatcher();
    ~InterruptCatcher();
    InterruptCatcher(const InterruptCatcher&) = delete;
    InterruptCatcher& operator=(const InterruptCatcher&) = delete;

    bool Interrupted() const;

private:
#ifndef _WIN32
    struct sigaction previous_ {};
#endif
};

}  // namespace tarvik::cli
