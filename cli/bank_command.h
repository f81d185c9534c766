// tarvik-cli --bank: one bank from the files other FV-1 tools write, every
// byte placed by its address, written as eight arrays (and, asked for, as the
// 4,096-byte image). A problem with any input writes nothing.
#pragma once

#include <optional>

#include "bank_image.h"
#include "cli.h"
#include "options.h"
#include "printer.h"

namespace tarvik::cli {

int RunBank(const Options& options, const Surroundings& surroundings, Printer& printer);

// Reads the FILEs into one bank, as bank mode does (--flash too): on the
// first problem says so and gives nothing.
std::optional<BankImage> ReadBank(const Options& options, const Surroundings& surroundings,
                                  Printer& printer);

}  // namespace tarvik::cli
