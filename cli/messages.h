// Every text tarvik-cli prints, but the warnings (warning_table.h), in both
// languages, and the choice between them.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "failure.h"
#include "language.h"
#include "message_format.h"

namespace tarvik::cli {

inline constexpr std::u16string_view kProgram = u"tarvik-cli";

enum class Message {
    Usage,
    NoFile,
    UnknownOption,         // {0} the option
    WarningLabel,          // the word between "FILE:LINE: " and the warning
    StrictCount,           // {0} warnings of a file, with -q --strict
    HexSummary,            // {0} input, {1} output, {2} arrays, {3} rows
    HeaderSummary,         // {0} input, {1} output, {2} declarations, {3} lines
    InputWouldBeReplaced,  // {0} the other input that the output would replace
};

std::u16string Say(Language language, Message message, std::initializer_list<MessageArg> args = {});

// What a failed conversion is called: the window's own words in Japanese.
std::u16string_view FailureWords(Outcome outcome, Language language);

// The whole text of --help, the warnings' summaries included.
std::u16string HelpText(Language language);

}  // namespace tarvik::cli
