// The words for how a conversion failed and why, in both languages. The
// Japanese failure texts are the window's own.
#pragma once

#include <string>
#include <string_view>

#include "failure.h"
#include "language.h"

namespace tarvik {

// "failed to read the file", "ファイルの読み込みに失敗しました", ...
std::u16string_view OutcomeWords(Outcome outcome, Language language);

// The system's own words, or those of tarvik's own code; empty for no cause.
std::u16string CauseWords(const Cause& cause, Language language);

// The outcome's words followed by the cause's in brackets, as messages
// print them: "failed to read the file (No such file or directory)".
std::u16string FailureWords(Outcome outcome, const Cause& cause, Language language);

}  // namespace tarvik
