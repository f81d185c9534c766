// tarvik-cli --show: the bank the FILEs make, read as bank mode reads them,
// one line a program: what it holds, its CRC-32 and where it came from.
#pragma once

#include "options.h"
#include "printer.h"
#include "surroundings.h"

namespace tarvik::cli {

int RunShow(const Options& options, const Surroundings& surroundings, Printer& printer);

}  // namespace tarvik::cli
