// The programmer firmware on a simulated Uno with a 24LC32A on its I2C bus,
// its serial line a pseudo-terminal, in real time until it is told to stop.
#pragma once

#include <functional>
#include <ostream>

#include "command_line.h"

namespace fv1sim {

// Runs until `stop()` holds or the line is unplugged (--unplug-after), then
// writes the EEPROM back to the image, if one is named, and prints on `out`
// how often the port was opened and the bytes each way. Returns the exit
// status: 0, or 1 when the firmware, the terminal or the image failed.
int RunProgrammer(const ProgrammerOptions& options, const std::function<bool()>& stop,
                  std::ostream& out, std::ostream& err);

}  // namespace fv1sim
