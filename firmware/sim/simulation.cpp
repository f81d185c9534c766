/*
 * Loads the firmware and puts an EEPROM on the TWI bus unless the options leave it detached. It
 * then runs the CPU until the serial monitor sees a final line or the cycle limit passes. The
 * image is written whatever the outcome, and a zero status needs both that write and the success
 * line.
 */
#include "simulation.h"

#include <avr_twi.h>
#include <sim_avr.h>

#include <cmath>
#include <iomanip>
#include <memory>

#include "eeprom_24lc.h"
#include "eeprom_image.h"
#include "serial_monitor.h"
#include "uno.h"

namespace fv1sim {
namespace {

constexpr char kProgram[] = "fv1-eeprom-sim: ";

}  // namespace

int Simulate(const Options& options, std::ostream& out, std::ostream& err) {
    const std::unique_ptr<Uno> uno = LoadUno(options.firmware, kProgram, err);
    if (!uno) return 1;
    EepromSetup setup;
    setup.corrupt_address = options.corrupt_address;
    Eeprom24lc eeprom(uno->Avr(), setup);
    if (options.attach_eeprom) eeprom.Attach(AVR_IOCTL_TWI_GETIRQ(0));

    SerialMonitor monitor(out);
    uno->OnSerialByte([&monitor](uint8_t byte) { monitor.Receive(byte); });
    // The limit in seconds becomes a cycle count rounded to the nearest cycle; at 16 MHz, 2.5 s is
    // 40,000,000 cycles.
    const auto limit = static_cast<uint64_t>(std::llround(options.limit_seconds * Uno::kFrequency));
    const Uno::Outcome outcome = uno->Run([&monitor] { return monitor.Finished(); }, limit);
    // A partial last line is ended here, so the relayed output ends in a line feed before the
    // reports below.
    monitor.Close();

    std::string error;
    // The image is written even after a time limit or a stopped CPU, so the EEPROM's contents at
    // that moment are kept.
    const bool written = WriteImage(options.image, eeprom.Contents(), error);
    if (!written) err << kProgram << error << '\n';
    switch (outcome) {
        case Uno::Outcome::kFinished:
            out << "simulated time: " << std::fixed << std::setprecision(3) << uno->Seconds()
                << " s\n";
            break;
        case Uno::Outcome::kTimeLimit:
            err << kProgram << "the sketch printed no final line within " << options.limit_seconds
                << " s of simulated time\n";
            break;
        case Uno::Outcome::kStopped:
            err << kProgram << "the simulated CPU stopped after " << std::fixed
                << std::setprecision(3) << uno->Seconds() << " s, before the sketch's final line\n";
            break;
    }
    out.flush();
    // A run that finished with an "error:" line, or any line other than the exact success line,
    // still returns 1.
    return written && monitor.Succeeded() ? 0 : 1;
}

}  // namespace fv1sim
