/*
 * Runs one simulation: loads the firmware into an Uno, hangs the EEPROM model on TWI 0 unless
 * --no-eeprom, feeds serial bytes to a SerialMonitor, and steps until the monitor is finished, the
 * cycle limit passes or the CPU stops. The image is then written whatever the outcome.
 */
#include "simulation.h"

#include <avr_twi.h>
#include <sim_avr.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <memory>
#include <stdexcept>

#include "eeprom_24lc32a.h"
#include "serial_monitor.h"
#include "uno.h"

namespace fv1sim {
namespace {

constexpr char kProgram[] = "fv1-eeprom-sim: ";

bool WriteImage(const std::string& path, const Eeprom24lc32a::Memory& memory, std::ostream& err) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) {
        file.write(reinterpret_cast<const char*>(memory.data()),
                   static_cast<std::streamsize>(memory.size()));
        file.close();
    }
    // Checked after close, so that a failure that shows only when the file is flushed is still
    // reported.
    if (!file) {
        err << kProgram << path << ": cannot write the EEPROM image (" << std::strerror(errno)
            << ")\n";
        return false;
    }
    return true;
}

}  // namespace

int Simulate(const Options& options, std::ostream& out, std::ostream& err) {
    std::unique_ptr<Uno> uno;
    try {
        uno = std::make_unique<Uno>(options.firmware);
    } catch (const std::runtime_error& e) {
        err << kProgram << e.what() << '\n';
        // Without loaded firmware nothing runs and no image is written.
        return 1;
    }
    // The model exists even when not attached, so Contents still gives an image to write.
    Eeprom24lc32a eeprom(uno->Avr(), options.corrupt_address);
    if (options.attach_eeprom) eeprom.Attach(AVR_IOCTL_TWI_GETIRQ(0));

    SerialMonitor monitor(out);
    uno->OnSerialByte([&monitor](uint8_t byte) { monitor.Receive(byte); });
    // The default 10 s at kFrequency is 160,000,000 cycles, rounded to the nearest.
    const auto limit = static_cast<uint64_t>(std::llround(options.limit_seconds * Uno::kFrequency));
    const Uno::Outcome outcome = uno->Run([&monitor] { return monitor.Finished(); }, limit);
    monitor.Close();

    const bool written = WriteImage(options.image, eeprom.Contents(), err);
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
    // A successful sketch still exits 1 if its image could not be written.
    return written && monitor.Succeeded() ? 0 : 1;
}

}  // namespace fv1sim
