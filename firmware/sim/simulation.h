// One run of a firmware on a simulated Uno with a 24LC32A on its I2C bus.
#pragma once

#include <ostream>

#include "command_line.h"

namespace fv1sim {

// Runs the firmware until it prints its final line or the time limit is up,
// relaying its serial output to `out`, then writes the EEPROM image and the
// simulated time. Reports failures on `err`. Returns the exit status: 0 when
// the sketch printed its success line, 1 otherwise.
int Simulate(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace fv1sim
