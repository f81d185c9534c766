// tarvik-cli --simulate: a program of the bank the FILEs make, run on IN.wav
// as the FV-1 runs it, the DACs' words written to OUT.wav.
#pragma once

#include "options.h"
#include "printer.h"
#include "surroundings.h"

namespace tarvik::cli {

int RunSimulate(const Options& options, const Surroundings& surroundings, Printer& printer);

}  // namespace tarvik::cli
