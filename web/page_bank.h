// The bank the page's workbench builds: the placements in their order, each a
// dropped file with its --slot and --from, put into one bank as tarvik-cli
// --bank puts them, except that a placement with a problem is left out (its
// words say why) and the others still make the bank. What each slot holds,
// the bank's downloads (NAME.h, NAME.bin, NAME.hex, NAME.asm) and its
// listing; and how a chip read compares with it.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "bank_inspection.h"
#include "charset_encoder.h"
#include "language.h"
#include "page_drop.h"
#include "program_layout.h"

namespace tarvik::web {

struct SlotView {
    ProgramSummary summary;
    std::u16string holds;  // "empty", "erased", "zero", "N instructions"
    std::u16string crc32;
    std::u16string name;                  // a C header's array name, or empty
    std::vector<std::size_t> placements;  // those that gave it data
};

struct PlacementView {
    std::optional<std::u16string> failure;  // why it is left out
    std::vector<std::u16string> warnings;
    std::vector<std::size_t> slots;  // those it gave data to
};

struct BankView {
    std::array<SlotView, kProgramsPerBank> slots;
    std::vector<PlacementView> placements;
    std::vector<PageOutput> outputs;  // NAME.h, NAME.bin, NAME.hex, NAME.asm
    std::u16string listing;           // as tarvik-cli --list prints the bank
    BankBytes bytes{};
};

BankView MakeBankView(const std::vector<DroppedFile>& placements, const DropSettings& settings);

// How a chip's program compares with the bank's: only where placements give
// the slot data ("same", or "differs ..." naming the file), "not in the
// drop" elsewhere; and the file whose program has the chip's CRC-32, where
// one has.
struct ChipSlot {
    ProgramSummary::State state = ProgramSummary::State::Empty;
    std::u16string holds;
    std::u16string crc32;
    std::optional<bool> same;  // none where the bank gives nothing
    std::u16string comparison;
    std::u16string programOf;  // "the program of FILE", or empty
};
std::array<ChipSlot, kProgramsPerBank> CompareChip(const BankBytes& chip, const BankView& bank,
                                                   const std::vector<DroppedFile>& placements,
                                                   Language language);

}  // namespace tarvik::web
