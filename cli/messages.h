// The texts only tarvik-cli prints, in both languages: its usage, its help and
// what it says of its modes. The texts every front end shares stand in
// messages/.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "language.h"
#include "message_format.h"

namespace tarvik::cli {

inline constexpr std::u16string_view kProgram = u"tarvik-cli";

enum class Message {
    Usage,
    NoFile,
    UnknownOption,         // {0} the option
    StrictCount,           // {0} warnings of a file, with -q --strict
    HexSummary,            // {0} input, {1} output, {2} arrays, {3} rows
    HeaderSummary,         // {0} input, {1} output, {2} declarations, {3} lines
    InputWouldBeReplaced,  // {0} the other input that the output would replace
    // Usage errors
    UsageBankOutput,
    UsageBinOutput,
    UsageFill,  // {0} what was given
    UsageSlot,  // {0} what was given
    UsageSlotWithoutFile,
    UsageBankOnly,  // {0} the option
    UsageSameOutputs,
    UsageBankOutputName,  // {0} the name given
    UsageBinOutputName,   // {0} the name given
    UsageRepeated,        // {0} the option
    UsageSlotTwice,
    // Bank mode, -v: what each program holds, after "OUTPUT: "
    BankProgramFrom,    // {0} the array, {1} the files
    BankProgramPartly,  // {0} the array, {1} the files, {2} bytes filled, {3} the word
    BankProgramFilled,  // {0} the array, {1} the word
    BankSkipped,        // {0} the record type, after "FILE:LINE: "
    BankOutputIsInput,  // {0} the input, after "OUTPUT: "
    Count,              // not a message: how many there are
};

std::u16string Say(Language language, Message message, std::initializer_list<MessageArg> args = {});

// How many arguments the message takes.
std::size_t ArityOf(Message message);

// The whole text of --help, the warnings' summaries included.
std::u16string HelpText(Language language);

}  // namespace tarvik::cli
