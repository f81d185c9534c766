// The FILEs of a command line that reads a bank (--bank, --show, --list,
// --flash), each with its --slot and --from, added to an image in the order
// given, FV-1 sources by the rules of their names or of --dialect.
#pragma once

#include <string_view>

#include "bank_image.h"
#include "options.h"
#include "printer.h"
#include "surroundings.h"

namespace tarvik::cli {

// The FILEs of options into image. On the first problem, names its place and
// says what it is (an FV-1 source: every error and warning of it), and
// returns false; the image then holds only the FILEs before it. Otherwise the
// sources' warnings are printed, unless -q leaves them out.
bool AddSources(BankImage& image, const Options& options, const Surroundings& surroundings,
                Printer& printer);

// A .bin taken whole whose first programs are all zero bytes, as an assembler
// writes them before a program it places in a later slot, replaces the
// programs there with zeros. --bank and --show warn of each such FILE and keep
// its bytes (--flash refuses it: flash_plan.h).
void WarnOfZeroPrograms(const BankImage& image, Printer& printer);

// A HEX FILE that ends without the end-of-file record was probably cut
// short: bank mode, --show, --list, --diff and --simulate warn of each
// (--flash refuses it: flash_plan.h).
void WarnOfMissingEnds(const BankImage& image, Printer& printer);

// One FILE alone, neither moved nor cut, as --diff reads each of its two.
bool AddSource(BankImage& image, std::u16string_view file, const Options& options,
               const Surroundings& surroundings, Printer& printer);

}  // namespace tarvik::cli
