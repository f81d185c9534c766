// tarvik-cli FILE...: every FILE converted as a drop onto the window converts
// it, and what tarvik-cli noticed on the way.
#pragma once

#include "options.h"
#include "printer.h"
#include "surroundings.h"

namespace tarvik::cli {

int RunConvert(const Options& options, const Surroundings& surroundings, Printer& printer);

}  // namespace tarvik::cli
