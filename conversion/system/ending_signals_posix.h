// The signals that end a program unless it catches them, each of which it may
// catch: Ctrl-C, kill's default and a terminal hung up; and catching them
// for a while.
#pragma once

#include <signal.h>

#include <array>
#include <cstddef>

namespace tarvik {

inline constexpr std::array<int, 3> kEndingSignals{SIGINT, SIGTERM, SIGHUP};

// While it lives, the ending signals go to `handler`; then what was there
// before comes back. A signal ignored when it starts (nohup's SIGHUP) stays
// ignored.
class EndingSignalsCaught {
public:
    explicit EndingSignalsCaught(void (*handler)(int)) {
        struct sigaction action {};
        action.sa_handler = handler;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
            ::sigaction(kEndingSignals[i], nullptr, &previous_[i]);
            caught_[i] = previous_[i].sa_handler != SIG_IGN &&
                         ::sigaction(kEndingSignals[i], &action, nullptr) == 0;
        }
    }
    ~EndingSignalsCaught() {
        for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
            if (caught_[i]) ::sigaction(kEndingSignals[i], &previous_[i], nullptr);
        }
    }
    EndingSignalsCaught(const EndingSignalsCaught&) = delete;
    EndingSignalsCaught& operator=(const EndingSignalsCaught&) = delete;

private:
    std::array<struct sigaction, kEndingSignals.size()> previous_{};
    std::array<bool, kEndingSignals.size()> caught_{};
};

}  // namespace tarvik
