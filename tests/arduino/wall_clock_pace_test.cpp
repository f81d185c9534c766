// The programmer simulator's pace against the wall clock: how long it waits
// and what it reports, also for runs longer than the 19 minutes after which
// cycles times 10^9 no longer fit in 64 bits.
#include "wall_clock_pace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fv1sim {
namespace {

using std::chrono::milliseconds;
using Clock = WallClockPace::Clock;

constexpr uint64_t kCyclesPerMs = 16000;  // 16 MHz

TEST(WallClockPace, WaitsForTheWallClockAndReportsWhatHappened) {
    struct Step {
        uint64_t simulated_ms;
        uint64_t wall_ms;
        int64_t wait_ms;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::string report;
    };
    const Case cases[] = {
        {"short run, once behind",
         {{100, 90, 10}, {200, 212, 0}, {1483, 1490, 0}},
         "simulated time: 1.483 s, wall-clock time: 1.490 s; at worst 12.0 ms behind the wall "
         "clock"},
        // Past 2^64 / 10^9 cycles (1152.9 s): still waits, no false lag.
        {"a run of half an hour",
         {{1152000, 1152000, 0}, {1200000, 1199500, 500}, {1740872, 1740900, 0}},
         "simulated time: 1740.872 s, wall-clock time: 1740.900 s; at worst 28.0 ms behind the "
         "wall clock"},
        {"never behind",
         {{5000, 4000, 1000}},
         "simulated time: 5.000 s, wall-clock time: 4.000 s; at worst 0.0 ms behind the wall "
         "clock"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Clock::time_point start{std::chrono::hours(1)};
        constexpr uint64_t kStartCycle = 12345;
        WallClockPace pace(kStartCycle, start);
        uint64_t cycle = kStartCycle;
        Clock::time_point now = start;
        for (const Step& step : c.steps) {
            cycle = kStartCycle + step.simulated_ms * kCyclesPerMs;
            now = start + milliseconds(step.wall_ms);
            EXPECT_EQ(pace.Keep(cycle, now), milliseconds(step.wait_ms)) << step.simulated_ms;
        }
        EXPECT_EQ(pace.Report(cycle, now), c.report);
    }
}

TEST(WallClockPace, SimulatedTimeOfEveryCycleCount) {
    const WallClockPace pace(0, Clock::time_point{});
    EXPECT_EQ(pace.Simulated(1), std::chrono::nanoseconds(62));  // 62.5 ns, cut
    EXPECT_EQ(pace.Simulated(16000000), std::chrono::seconds(1));
    // A day and eight cycles.
    EXPECT_EQ(pace.Simulated(16000000ull * 86400 + 8),
              std::chrono::seconds(86400) + std::chrono::nanoseconds(500));
}

}  // namespace
}  // namespace fv1sim
