// What only the page says: how a chip read compares with the bank being
// made, and what a write left as it was. The page's variants of words the
// command line says too stand in those words' own tables.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "language.h"

namespace tarvik {

enum class PageWord {
    NotInDrop,     // a chip's program in a slot the bank gives nothing to
    ProgramOf,     // {0} the file whose program has the same CRC-32
    ChipName,      // the chip, as a comparison names it
    OneStayed,     // {0} the one program not written, as ProgramsWords says it
    OthersStayed,  // {0} the programs not written, as ProgramsWords says them
    Count,
};

std::u16string PageWords(PageWord word, Language language);
std::u16string PageWords(PageWord word, Language language, std::u16string_view argument);

// After a write of the programs: which were written, and that the others
// stayed as they were: "programs 0, 3 written and verified; programs 1, 2,
// 4, 5, 6, 7 stayed as they were".
std::u16string WrittenOnPageWords(const std::vector<std::size_t>& programs, Language language);

}  // namespace tarvik
