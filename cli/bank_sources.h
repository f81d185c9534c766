// The FILEs of a command line that reads a bank (--bank, --show, --flash),
// each with its --slot and --from, added to an image in the order given.
#pragma once

#include <string_view>

#include "bank_image.h"
#include "cli.h"
#include "options.h"
#include "printer.h"

namespace tarvik::cli {

// The FILEs of options into image. On the first problem, names its place and
// says what it is, and returns false; the image then holds only the FILEs
// before it.
bool AddSources(BankImage& image, const Options& options, const Surroundings& surroundings,
                Printer& printer);

// One FILE alone, neither moved nor cut, as --diff reads each of its two.
bool AddSource(BankImage& image, std::u16string_view file, const Surroundings& surroundings,
               Printer& printer);

}  // namespace tarvik::cli
