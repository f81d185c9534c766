// FV-1 programs as assembler source that the FV-1 assemblers turn back into
// the same bytes, whether they round reals or truncate them: every word up to
// the last that is not the no-op (the assembler fills the rest of a program
// with it), one line each, skips to a listed word by label and past it by
// offset, and a word no instruction writes as "raw" with its meaning in a
// comment.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "bank_image.h"
#include "program_layout.h"

namespace tarvik::listing {

// The program's source, one line a word: "LABEL:" where a skip lands, a tab,
// the instruction, and "\t; " and a comment where there is one.
std::string ProgramSource(std::span<const std::uint8_t, kProgramBytes> program);

// The label of the word at `index` where a skip lands on it.
std::string LabelName(std::size_t index);

// Every program of the bank that is not empty (every word the fill word), one
// section each, the sections apart by a blank line. A section begins
// "; program N: K instructions, crc32 XXXXXXXX, from FILE, FILE" ("erased"
// or "zero" for K instructions where the program is all 0xFF or all 0x00
// bytes; ", from…" only where files gave the program), the files as
// shownName gives them, and then the program's source. Empty where every
// program is empty.
std::u16string BankListing(const BankImage& image,
                           const std::function<std::u16string(std::u16string_view)>& shownName);

}  // namespace tarvik::listing
