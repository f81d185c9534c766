// tarvik-cli --bank: one bank from the files other FV-1 tools write, every
// byte placed by its address, written as eight arrays (and, asked for, as the
// 4,096-byte image). A problem with any input writes nothing.
#pragma once

#include "options.h"
#include "printer.h"
#include "surroundings.h"

namespace tarvik::cli {

int RunBank(const Options& options, const Surroundings& surroundings, Printer& printer);

}  // namespace tarvik::cli
