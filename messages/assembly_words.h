// The words for what the assembler tells about a source, in both languages.
#pragma once

#include <string>
#include <string_view>

#include "diagnostic.h"
#include "language.h"

namespace tarvik {

// The text of a diagnostic, after "FILE:LINE:COLUMN: error: ".
std::u16string DiagnosticWords(const assembling::Diagnostic& diagnostic, Language language);

// "FILE:LINE:COLUMN: error: TEXT" or "FILE:LINE:COLUMN: warning: TEXT", the
// file as the front end shows it.
std::u16string DiagnosticLine(std::u16string_view shownFile,
                              const assembling::Diagnostic& diagnostic, Language language);

// An operand's kind as the words name it: "register", "S1.14 coefficient".
std::u16string FormatWords(const assembling::Format& format, Language language);

}  // namespace tarvik
