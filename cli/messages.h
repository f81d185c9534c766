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
    WarningLabel,          // the word between "FILE:LINE: " and the warning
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
    UsageFrom,  // {0} what was given
    UsageFromWithoutFile,
    UsageFromTwice,
    UsageBankOrShowOnly,  // {0} the option
    UsageModes,           // {0} and {1} the two mode options
    UsageDiffFiles,
    UsageOutputNotBank,  // {0} the OUTPUT.h given
    // Bank mode, -v: what each program holds, after "OUTPUT: "
    BankProgramFrom,    // {0} the array, {1} the files
    BankProgramPartly,  // {0} the array, {1} the files, {2} bytes filled, {3} the word
    BankProgramFilled,  // {0} the array, {1} the word
    BankSkipped,        // {0} the record type, after "FILE:LINE: "
    BankOutputIsInput,  // {0} the input, after "OUTPUT: "
    // --show: a program's line, and what the program holds
    ShowLine,      // {0} the slot, {1} what it holds, {2} the CRC-32
    ShowLineFrom,  // {0} the slot, {1} what it holds, {2} the CRC-32, {3} the files
    ShowEmpty,
    ShowErased,
    ShowZero,
    ShowInstructions,  // {0} how many
    // --diff
    DiffSame,     // {0} the program
    DiffDiffers,  // {0} the program, {1} bytes, {2} the first address, {3} file A, {4} its
                  // byte, {5} file B, {6} its byte
    Count,        // not a message: how many there are
};

std::u16string Say(Language language, Message message, std::initializer_list<MessageArg> args = {});

// How many arguments the message takes.
std::size_t ArityOf(Message message);

// The whole text of --help, the warnings' summaries included.
std::u16string HelpText(Language language);

}  // namespace tarvik::cli
