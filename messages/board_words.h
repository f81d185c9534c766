// What every front end says of the programmer board and of a bank's programs,
// in both languages: why a session with the board failed, which programs were
// written, what a read gave, what a program holds and how two programs
// compare, and why a bank is refused before anything is sent. tarvik-cli
// prints these after "PORT: " (or "program N: "); the page shows them alone.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "bank_error_words.h"
#include "bank_image.h"
#include "bank_inspection.h"
#include "engine.h"
#include "language.h"

namespace tarvik {

// Why the session failed: "the line dropped", "no EEPROM answers at I2C
// address 0x50; ...", "verifying program 1 failed: address 0x0203 holds ...".
std::u16string BoardProblemWords(const board::Problem& problem, Language language);

// "program 3", "programs 0, 1, 2".
std::u16string ProgramsWords(const std::vector<std::size_t>& programs, Language language);

// After a write that succeeded: "programs 0, 1 written and verified".
std::u16string WrittenWords(const std::vector<std::size_t>& programs, Language language);

// After a write that failed: which programs are written and verified, and
// which may be incomplete.
std::u16string AccountWords(const board::WriteResult& result, Language language);

// After a read: "4096 bytes read".
std::u16string ReadWords(std::size_t bytes, Language language);

// The words for a board's programmer: "fv1_programmer, protocol version 1,
// EEPROM at I2C address 0x50" and without one the same with "no EEPROM".
std::u16string BoardInfoWords(const board::BoardInfo& info, Language language);

// What a program holds: "empty", "erased", "zero", "N instructions".
std::u16string ProgramStateWords(const ProgramSummary& summary, Language language);

// How program of bank A compares with that of bank B: "same", or "differs in
// N bytes, first at 0x0203 (A: 0x12, B: 0x34)", the banks named nameA and
// nameB.
std::u16string DifferenceWords(const std::optional<ProgramDifference>& difference,
                               std::u16string_view nameA, std::u16string_view nameB,
                               Language language);

// A .bin taken whole whose first programs are all zero bytes, as an assembler
// writes them before a program it places in a later slot: "programs 0 to 2
// are all zero bytes, ...", naming the file (shown with showName) to give
// --from before (on the page: to drop on a slot).
std::u16string ZeroPaddingWords(const ZeroPadding& padding, Language language,
                                const NameShower& showName,
                                FrontEnd front = FrontEnd::CommandLine);

}  // namespace tarvik
