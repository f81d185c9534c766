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

// The shown warnings of a file, each as its line, in the front end's words.
std::vector<std::u16string> WarningLines(std::u16string_view file, const FindingLog& log,
                                         Language language, const NameShower& showName,
                                         FrontEnd front = FrontEnd::CommandLine);

}  // namespace tarvik
