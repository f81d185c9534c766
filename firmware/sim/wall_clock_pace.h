// Keeps simulated time from running ahead of the wall clock, so that a
// host's own delays count as they would with a real board, and tells how
// far it fell behind when the machine was too busy to keep up.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace fv1sim {

class WallClockPace {
public:
    using Clock = std::chrono::steady_clock;

    // Simulated time starts at `start_cycle` when the wall clock reads `start`.
    WallClockPace(uint64_t start_cycle, Clock::time_point start);

    // How long to wait at `now` for the wall clock to catch up with `cycle`
    // (zero when the simulation is behind); remembers how far behind it was.
    Clock::duration Keep(uint64_t cycle, Clock::time_point now);

    // "simulated time: S s, wall-clock time: W s; at worst L ms behind the
    // wall clock", from the start to `cycle` and `now`.
    std::string Report(uint64_t cycle, Clock::time_point now) const;

    // The simulated time from the start to `cycle`, without overflow for
    // any cycle count.
    std::chrono::nanoseconds Simulated(uint64_t cycle) const;

private:
    uint64_t start_cycle_;
    Clock::time_point start_;
    Clock::duration worst_lag_{0};
};

}  // namespace fv1sim
