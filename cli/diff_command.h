// tarvik-cli --diff A B: two banks, each read alone as bank mode reads a
// FILE, compared program by program. Exit status 0 when all eight programs
// are the same, 1 when any differs or a FILE cannot be read.
#pragma once

#include "options.h"
#include "printer.h"
#include "surroundings.h"

namespace tarvik::cli {

int RunDiff(const Options& options, const Surroundings& surroundings, Printer& printer);

}  // namespace tarvik::cli
