#include "programmer_simulation.h"

#include <avr_twi.h>
#include <sim_avr.h>

#include <chrono>
#include <iomanip>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "eeprom_24lc.h"
#include "eeprom_image.h"
#include "pty_line.h"
#include "uno.h"
#include "wall_clock_pace.h"

namespace fv1sim {
namespace {

constexpr char kProgram[] = "fv1-programmer-sim: ";

// Waits shorter than this are left to add up: sleeping costs about as much.
constexpr auto kShortestWait = std::chrono::microseconds(200);

// An EEPROM on the bus and the image it is saved to (none: not saved).
struct PlacedChip {
    std::unique_ptr<Eeprom24lc> chip;
    std::string image;
};

// The chips the options put on the bus, each loaded from its image; nothing
// after saying why an image cannot be read.
std::optional<std::vector<PlacedChip>> MakeChips(const ProgrammerOptions& options, avr_t* avr,
                                                 std::ostream& err) {
    std::vector<PlacedChip> chips;
    const auto add = [&](uint8_t bus_address, const std::string& image, bool attach) {
        EepromSetup setup;
        setup.kind = options.chip;
        setup.bus_address = bus_address;
        setup.write_cycle_us = options.write_cycle_us;
        setup.write_protected = options.write_protected;
        if (bus_address == Eeprom24lc::kFirstBusAddress)
            setup.corrupt_address = options.corrupt_address;
        auto chip = std::make_unique<Eeprom24lc>(avr, setup);
        if (!image.empty()) {
            std::string error;
            const auto bytes = ReadImage(image, chip->Size(), error);
            if (!error.empty()) {
                err << kProgram << error << '\n';
                return false;
            }
            if (bytes) chip->Load(*bytes);
        }
        if (attach) chip->Attach(AVR_IOCTL_TWI_GETIRQ(0));
        chips.push_back({std::move(chip), image});
        return true;
    };
    // Without --no-eeprom a chip answers at 0x50; with it, its image is kept as it was.
    if (!add(Eeprom24lc::kFirstBusAddress, options.image, options.attach_eeprom))
        return std::nullopt;
    for (const ProgrammerOptions::OtherChip& other : options.others) {
        if (!add(other.bus_address, other.image, true)) return std::nullopt;
    }
    return chips;
}

}  // namespace

int RunProgrammer(const ProgrammerOptions& options, const std::function<bool()>& stop,
                  std::ostream& out, std::ostream& err) {
    const std::unique_ptr<Uno> uno = LoadUno(options.firmware, kProgram, err, options.boot_loader);
    if (!uno) return 1;
    std::optional<std::vector<PlacedChip>> chips = MakeChips(options, uno->Avr(), err);
    if (!chips) return 1;

    std::unique_ptr<PtyLine> line;
    try {
        line = std::make_unique<PtyLine>(*uno, options.link,
                                         LineHooks{options.reset_on_open, options.damage_byte,
                                                   options.unplug_after, options.usb_16u2});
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
        cycle += line->CyclesPerTick();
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

    for (PlacedChip& placed : *chips) {
        if (placed.image.empty()) continue;
        std::string error;
        if (!WriteImage(placed.image, placed.chip->Contents(), error)) {
            err << kProgram << error << '\n';
            status = 1;
        }
    }
    out << "serial: opened " << counts.opened << ", received " << counts.received << ", dropped "
        << counts.dropped << ", damaged " << counts.damaged << ", sent " << counts.sent << '\n'
        << "line: garbled " << counts.garbled << '\n'
        << pace.Report(uno->Cycles(), WallClockPace::Clock::now()) << '\n';
    out.flush();
    return status;
}

}  // namespace fv1sim
