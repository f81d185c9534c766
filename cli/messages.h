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
    // Bank mode: what is wrong with an input, after "FILE:LINE: " or "FILE: "
    BankUnknownFileKind,
    BankNotARecord,
    BankBadCharacter,  // {0} the character, {1} its column
    BankOddDigitCount,
    BankTooShort,
    BankCountMismatch,  // {0} the byte count, {1} the data bytes the line holds
    BankLineTooLong,
    BankBadAddressRecord,  // {0} its data bytes
    BankAfterEnd,          // {0} the line of the end-of-file record
    BankBadChecksum,       // {0} the checksum, {1} what the bytes need
    BankUnknownType,       // {0} the type
    BankBeyondBank,        // {0} the address
    BankTooLarge,          // {0} bytes, {1} the room
    BankSpansPrograms,     // {0} the slot, {1} the lowest address, {2} the highest
    BankConflict,          // {0} address, {1} byte, {2} the earlier byte, {3} its place
    BankNoData,
    // Bank mode, -v: what each program holds, after "OUTPUT: "
    BankProgramFrom,    // {0} the array, {1} the files
    BankProgramPartly,  // {0} the array, {1} the files, {2} bytes filled, {3} the word
    BankProgramFilled,  // {0} the array, {1} the word
    BankSkipped,        // {0} the record type, after "FILE:LINE: "
    BankOutputIsInput,  // {0} the input, after "OUTPUT: "
    Count,              // not a message: how many there are
};

std::u16string Say(Language language, Message message, std::initializer_list<MessageArg> args = {});

// What a failed conversion is called: the window's own words in Japanese.
std::u16string_view FailureWords(Outcome outcome, Language language);

// The whole text of --help, the warnings' summaries included.
std::u16string HelpText(Language language);

}  // namespace tarvik::cli
