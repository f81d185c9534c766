#include "programmer_simulation.h"

#include <avr_twi.h>
#include <sim_avr.h>

#include <chrono>
#include <iomanip>
#include <memory>
#include <stdexcept>
#include <thread>

#include "eeprom_24lc32a.h"
#include "eeprom_image.h"
#include "pty_line.h"
#include "uno.h"
#include "wall_clock_pace.h"

namespace fv1sim {
namespace {

constexpr char kProgram[] = "fv1-programmer-sim: ";

// Waits shorter than this are left to add up: sleeping costs about as much.
constexpr auto kShortestWait = std::chrono::microseconds(200);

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
    const std::unique_ptr<Uno> uno = LoadUno(options.firmware, kProgram, err, options.boot_loader);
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
    // The line that says the link is there: scripts wait for it.
    out << "fv1-programmer-sim: ready on " << options.link << " (" << line->Terminal()
        << "), 115200 baud\n";
    out.flush();

    int status = 0;
    WallClockPace pace(uno->Cycles(), WallClockPace::Clock::now());
    uint64_t cycle = uno->Cycles();
    bool crashed = false;
    while (!stop() && !line->Unplugged()) {
        cycle += Uno::kCyclesPerSerialByte;
        if (crashed) {
            uno->Idle(cycle);
        } else if (!uno->RunUntil(cycle)) {
            // A bare board's boot loader runs into the erased flash and
            // stops; the next reset starts it again.
            crashed = uno->HasBootLoader() && options.reset_on_open;
            if (crashed) uno->Idle(cycle);
        }
        if (!crashed && uno->Cycles() < cycle) {
            err << kProgram << "the simulated CPU stopped after " << std::fixed
                << std::setprecision(3) << uno->Seconds() << " s\n";
            status = 1;
            break;
        }
        const uint64_t opened = line->counts().opened;
        line->Tick();
        if (line->counts().opened != opened) crashed = false;
        const auto wait = pace.Keep(cycle, WallClockPace::Clock::now());
        if (wait > kShortestWait) std::this_thread::sleep_for(wait);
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
        << pace.Report(uno->Cycles(), WallClockPace::Clock::now()) << '\n';
    out.flush();
    return status;
}

}  // namespace fv1sim
