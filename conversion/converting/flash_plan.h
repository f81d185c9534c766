// What writing a bank into the FV-1's EEPROM sends, built once from the
// bank for every front end (tarvik-cli --flash, the page's Write): the
// programs its sources give data to, each whole, and the bank's bytes; or
// why it is refused before anything is sent. Codes only; the front ends
// word them.
#pragma once

#include <cstddef>
#include <vector>

#include "bank_image.h"
#include "program_layout.h"

namespace tarvik {

struct FlashPlan {
    // Each refuses the flash. A .bin taken whole whose first programs are
    // all zero bytes, as an assembler writes them before a program it places
    // in a later slot: written, the zeros would replace the programs there.
    // A HEX file that ends without its end-of-file record: probably cut
    // short, so its programs would go onto the chip cut.
    std::vector<ZeroPadding> zeroPaddings;
    std::vector<MissingEndRecord> missingEnds;
    // The bank, and the programs the sources give data to, in ascending
    // order: what is written. The other programs stay on the EEPROM.
    BankBytes bytes{};
    std::vector<std::size_t> programs;

    bool refused() const { return !zeroPaddings.empty() || !missingEnds.empty(); }
};

FlashPlan PlanFlash(const BankImage& image);

}  // namespace tarvik
