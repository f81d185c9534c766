// The lines every front end shows about a file, without the program's name in
// front: "PLACE: text" for a problem, "PLACE: warning: text" for a warning,
// where PLACE is "FILE:LINE", or "FILE" for the file as a whole.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "bank_error_words.h"
#include "finding_log.h"
#include "language.h"

namespace tarvik {

std::u16string ProblemLine(std::u16string_view place, std::u16string_view text);
std::u16string WarningLine(std::u16string_view place, std::u16string_view text, Language language);

// A bank's problem as its lines: one "PLACE: text", or for an FV-1 source
// every diagnostic as "FILE:LINE:COLUMN: error: text" (or "warning:").
std::vector<std::u16string> BankErrorLines(const BankError& error, Language language,
                                           const NameShower& showName,
                                           FrontEnd front = FrontEnd::CommandLine);

// The warnings of the FV-1 sources of a bank, each as its line.
std::vector<std::u16string> SourceWarningLines(const BankImage& image, Language language,
                                               const NameShower& showName);

// The shown warnings of a file, each as its line, in the front end's words.
std::vector<std::u16string> WarningLines(std::u16string_view file, const FindingLog& log,
                                         Language language, const NameShower& showName,
                                         FrontEnd front = FrontEnd::CommandLine);

}  // namespace tarvik
