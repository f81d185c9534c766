// The texts only tarvik-cli prints, in both languages: its usage, its help and
// what it says of its modes. The texts every front end shares stand in
// messages/.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "language.h"
#include "message_format.h"

namespace tarvik::cli {

inline constexpr std::u16string_view kProgram = u"tarvik-cli";

enum class Message {
    Usage,    // before the first form of the usage
    UsageOr,  // before each other form
    NoFile,
    UnknownOption,         // {0} the option
    StrictCount,           // {0} warnings of a file, with -q --strict
    HexSummary,            // {0} input, {1} output, {2} arrays, {3} rows
    HeaderSummary,         // {0} input, {1} output, {2} declarations, {3} lines
    InputWouldBeReplaced,  // {0} the other input that the output would replace
    // Usage errors
    UsageBankOutput,
    UsageBinOutput,
    UsageFill,         // {0} what was given, {1} how many digits
    UsageFillMissing,  // {0} how many digits
    UsageSlot,         // {0} what was given, {1} and {2} the first and last program
    UsageSlotMissing,  // {0} and {1} the first and last program
    UsageSlotWithoutFile,
    UsageNotOfMode,  // {0} the option, {1} the mode's option
    UsageSameOutputs,
    UsageBankOutputName,  // {0} the name given
    UsageBinOutputName,   // {0} the name given
    UsageRepeated,        // {0} the option
    UsageSlotTwice,
    UsageFrom,         // {0} what was given, {1} and {2} the first and last program
    UsageFromMissing,  // {0} and {1} the first and last program
    UsageFromWithoutFile,
    UsageFromTwice,
    UsageNotOfConversion,  // {0} the option, {1} the modes that take it
    UsageModes,            // {0} and {1} the two mode options
    UsageDiffFiles,
    UsageOutputNotBank,  // {0} the OUTPUT.h given
    UsageDialect,        // {0} what was given
    UsageDialectMissing,
    // Bank mode, -v: what each program holds, after "OUTPUT: "
    BankProgramFrom,    // {0} the array, {1} the files
    BankProgramPartly,  // {0} the array, {1} the files, {2} bytes filled, {3} the word
    BankProgramFilled,  // {0} the array, {1} the word
    BankSkipped,        // {0} the record type, after "FILE:LINE: "
    BankOutputIsInput,  // {0} the input, after "OUTPUT: "
    // --flash and --read: usage errors
    UsagePort,            // {0} the option
    UsageReadImage,       // no IMAGE.bin, or more than one
    UsagePortIsFile,      // {0} the option, {1} the FILE taken for the PORT
    UsageImageName,       // {0} the name, {1} its extension
    UsageInstallOperand,  // {0} the argument after --install-programmer PORT
    ReadImageIsLine,      // {0} the IMAGE.bin given
    // The serial port, after "PORT: "
    PortNotOpened,     // {0} the system's reason
    PortBusy,          // {0} the system's reason
    PortNoPermission,  // {0} the system's reason; on Linux, the dialout group
    PortNotSerial,     // {0} the system's reason
    PortNoneFound,     // {0} where auto looked, after "auto: "
    PortSeveral,       // {0} how many, {1} the ports, after "auto: "
    PortThisTerminal,  // {0} the port; a line of its own, after "tarvik-cli: "
    PortHeldByOther,   // {0} the other program's process id, {1} its name
    // Success and -v, on standard output
    ReadDone,       // {0} the image, {1} what was read, {2} the port
    ProgramRead,    // {0} the image, {1} the program
    ProgramErased,  // {0} the image, {1} the program
    ProgressBytes,  // {0} bytes done, {1} bytes to do
    // --show: a program's line, and what the program holds
    // (what a program holds, what the programmer said and what was written
    // stand in messages/board_words.h)
    ShowLine,      // {0} the slot, {1} what it holds, {2} the CRC-32
    ShowLineFrom,  // {0} the slot, {1} what it holds, {2} the CRC-32, {3} the files
    // --diff
    DiffLine,  // {0} the program, {1} how it compares
    // --list
    ListNothing,  // {0} the fill word
    // --simulate: usage errors
    UsageSimulateFiles,
    UsageSimulateOutputName,  // {0} the name given
    UsageProgram,             // {0} what was given, {1} and {2} the first and last program
    UsageProgramMissing,      // {0} and {1} the first and last program
    UsagePot,                 // {0} the option, {1} what was given
    UsagePotMissing,          // {0} the option
    UsageTail,                // {0} what was given
    UsageTailMissing,
    UsageClock,         // {0} what was given, {1} and {2} the lowest and highest clock
    UsageClockMissing,  // {0} and {1} the lowest and highest clock
    UsageNoProgram,     // {0} the last program
    UsagePrograms,      // {0} how many, {1} which, {2} the last program
    // --simulate, after "OUT: " or "IN: "
    SimulateTooLong,  // {0} the frames OUT would hold, {1} the most a WAV file holds
    SimulateStopped,
    SimulateResampled,  // {0} the input's rate, {1} the clock; -v
    ResampleFailed,     // {0} the input's rate, {1} the clock, {2} libsamplerate's words
    SimulateSummary,    // {0} the program, {1} its instructions, {2} the clock, {3} frames, {4}
                        // seconds; -v
    ProgressFrames,     // {0} frames done, {1} frames to do
    ProgressConverted,  // {0} frames of IN.wav converted, {1} in all
    Count,              // not a message: how many there are
};

std::u16string Say(Language language, Message message, std::initializer_list<MessageArg> args = {});

// The usage: a form a mode, as the options' table gives them, fitted to 80
// columns.
std::u16string UsageText(Language language);

// "--bank, --show, --flash": the items in the language's way of listing.
std::u16string ListOf(Language language, const std::vector<std::u16string_view>& items);

// The whole text of --help, the warnings' summaries included.
std::u16string HelpText(Language language);

}  // namespace tarvik::cli
