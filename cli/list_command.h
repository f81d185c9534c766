// tarvik-cli --list: every program of the bank the FILEs make, read as bank
// mode reads them, that is not empty, as FV-1 assembler source.
#pragma once

#include "options.h"
#include "printer.h"
#include "surroundings.h"

namespace tarvik::cli {

int RunList(const Options& options, const Surroundings& surroundings, Printer& printer);

}  // namespace tarvik::cli
