#include "programmer_simulation.h"

#include <avr_twi.h>
#include <sim_avr.h>

#include <algorithm>
#include <chrono>
#include <iomanip>
#include <memory>
#include <stdexcept>
#include <thread>

#include "eeprom_24lc32a.h"
#include "eeprom_image.h"
#include "pty_line.h"
#include "uno.h"

namespace fv1sim {
namespace {

constexpr char kProgram[] = "fv1-programmer-sim: ";

// Keeps simulated time from running ahead of the wall clock, so that a
// host's own delays count as they would with a real board. simavr runs
// several times faster than real time, so there is always time to spare.
class WallClockPace {
public:
    explicit WallClockPace(uint64_t start_cycle)
        : start_cycle_(start_cycle), start_(std::chrono::steady_clock::now()) {}

    void Keep(uint64_t cycle) {
        const auto simulated =
            std::chrono::nanoseconds((cycle - start_cycle_) * 1000000000ull / Uno::kFrequency);
        const auto ahead = simulated - (std::chrono::steady_clock::now() - start_);
        if (ahead > std::chrono::microseconds(200)) std::this_thread::sleep_for(ahead);
        lag_ = std::max(lag_, -ahead);
    }

    // How far simulated time fell behind the wall clock at worst: a machine
    // too busy to run the simulation in real time.
    double WorstLagMs() const { return std::chrono::duration<double, std::milli>(lag_).count(); }

private:
    std::chrono::nanoseconds lag_{0};
    uint64_t start_cycle_;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace

int RunProgrammer(const ProgrammerOptions& options, const std::function<bool()>& stop,
                  std::ostream& out, std::ostream& err) {
    std::optional<Eeprom24lc32a::Memory> image;
    if (!options.image.empty()) {
        std::string error;
        image = ReadImage(options.image, error);
        if (!error.empty()) {
            err << kProgram << error << '\n';
            return 1;
        }
    }
    const std::unique_ptr<Uno> uno = LoadUno(options.firmware, kProgram, err);
    if (!uno) return 1;
    Eeprom24lc32a eeprom(uno->Avr(), options.corrupt_address);
    if (image) eeprom.Load(*image);
    if (options.attach_eeprom) eeprom.Attach(AVR_IOCTL_TWI_GETIRQ(0));

    std::unique_ptr<PtyLine> line;
    try {
        line = std::make_unique<PtyLine>(
            *uno, options.link,
            LineHooks{options.reset_on_open, options.damage_byte, options.unplug_after});
    } catch (const std::runtime_error& e) {
        err << kProgram << e.what() << '\n';
        return 1;
    }
    out << "fv1-programmer-sim: serial line " << line->Terminal() << " (" << options.link
        << "), 115200 baud\n";
    out.flush();

    int status = 0;
    WallClockPace pace(uno->Cycles());
    uint64_t cycle = uno->Cycles();
    while (!stop() && !line->Unplugged()) {
        cycle += Uno::kCyclesPerSerialByte;
        if (!uno->RunUntil(cycle)) {
            err << kProgram << "the simulated CPU stopped after " << std::fixed
                << std::setprecision(3) << uno->Seconds() << " s\n";
            status = 1;
            break;
        }
        line->Tick();
        pace.Keep(cycle);
    }
    const PtyLine::Counts counts = line->counts();
    line.reset();

    if (!options.image.empty()) {
        std::string error;
        if (!WriteImage(options.image, eeprom.Contents(), error)) {
            err << kProgram << error << '\n';
            status = 1;
        }
    }
    out << "serial: opened " << counts.opened << ", received " << counts.received << ", dropped "
        << counts.dropped << ", damaged " << counts.damaged << ", sent " << counts.sent << '\n'
        << "simulated time: " << std::fixed << std::setprecision(3) << uno->Seconds()
        << " s, at worst " << std::setprecision(1) << pace.WorstLagMs()
        << " ms behind the wall clock\n";
    out.flush();
    return status;
}

}  // namespace fv1sim
