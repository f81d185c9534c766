/*
 * Simulated time and steady-clock time are measured from one shared start. Simulated turns cycles
 * into nanoseconds, Keep sets that against the elapsed wall time to give a wait or record a lag,
 * and Report prints both along with the worst lag seen. Keep is the only method that changes
 * state.
 */
#include "wall_clock_pace.h"

#include <algorithm>
#include <iomanip>
#include <sstream>

#include "uno.h"

namespace fv1sim {

WallClockPace::WallClockPace(uint64_t start_cycle, Clock::time_point start)
    : start_cycle_(start_cycle), start_(start) {}

std::chrono::nanoseconds WallClockPace::Simulated(uint64_t cycle) const {
    // Whole seconds and the cycles left over apart: cycles times 10^9 would
    // overflow after 2^64 / 10^9 cycles, 19 minutes at 16 MHz.
    const uint64_t cycles = cycle - start_cycle_;
    const uint64_t seconds = cycles / Uno::kFrequency;
    // The remainder is below 16,000,000, so rest times 10^9 stays under 1.6e16. For example,
    // 24,000,000 cycles give 1 s and 8,000,000 cycles, which is 500,000,000 ns, 1.5 s in all.
    const uint64_t rest = cycles % Uno::kFrequency;
    return std::chrono::seconds(seconds) +
           std::chrono::nanoseconds(rest * 1000000000ull / Uno::kFrequency);
}

WallClockPace::Clock::duration WallClockPace::Keep(uint64_t cycle, Clock::time_point now) {
    const auto ahead =
        std::chrono::duration_cast<Clock::duration>(Simulated(cycle)) - (now - start_);
    if (ahead > Clock::duration::zero()) return ahead;
    // Here ahead is zero or negative, so its negation is the lag. worst_lag_ only ever grows.
    worst_lag_ = std::max(worst_lag_, Clock::duration(-ahead));
    return Clock::duration::zero();
}

std::string WallClockPace::Report(uint64_t cycle, Clock::time_point now) const {
    using Seconds = std::chrono::duration<double>;
    using Milliseconds = std::chrono::duration<double, std::milli>;
    std::ostringstream text;
    text << std::fixed << std::setprecision(3)
         << "simulated time: " << Seconds(Simulated(cycle)).count()
         << " s, wall-clock time: " << Seconds(now - start_).count() << " s; at worst "
         << std::setprecision(1) << Milliseconds(worst_lag_).count() << " ms behind the wall clock";
    return text.str();
}

}  // namespace fv1sim
