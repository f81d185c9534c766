// The warnings of one file in words: each finding the checkers kept, then
// one line per kind for the findings beyond the shown ones.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "finding_log.h"
#include "language.h"
#include "warning_table.h"

namespace tarvik {

struct Warning {
    WarningKind kind;
    std::size_t line;  // 1-based input line; 0 for the file as a whole
    std::u16string text;
};

// The shown findings in their order ("N more ..." lines come last, as line 0),
// in the words of the front end that shows them.
std::vector<Warning> WarningsIn(const FindingLog& log, Language language,
                                FrontEnd front = FrontEnd::CommandLine);

}  // namespace tarvik
