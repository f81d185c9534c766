// The one table of tarvik-cli's options and modes: each option's names and
// value, and which options each mode takes and what follows them. Reading
// the command line checks against it, and the usage lines are made from it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "options.h"

namespace tarvik::cli {

using Action = Options::Action;

enum class Option {
    Program,
    Pot0,
    Pot1,
    Pot2,
    Tail,
    Clock,
    Bin,
    Fill,
    Verbose,
    Quiet,
    Strict,
    Help,
    Version,
    Slot,
    From,
    EndOfOptions,
    Bank,
    Show,
    List,
    Diff,
    Flash,
    Read,
    InstallProgrammer,
    Simulate,
};

struct OptionRow {
    Option option;
    std::u16string_view name;
    std::u16string_view shortName;  // empty: none
    std::u16string_view value;      // what the argument after it is; empty: it takes none
    bool orPrevious = false;        // shown in the usage as an alternative to the row before
};

// Every option, in the order the usage shows them.
inline constexpr OptionRow kOptionRows[] = {
    {Option::Program, u"--program", {}, u"N"},
    {Option::Pot0, u"--pot0", {}, u"V"},
    {Option::Pot1, u"--pot1", {}, u"V"},
    {Option::Pot2, u"--pot2", {}, u"V"},
    {Option::Tail, u"--tail", {}, u"SECONDS"},
    {Option::Clock, u"--clock", {}, u"HZ"},
    {Option::Bin, u"--bin", {}, u"IMAGE.bin"},
    {Option::Fill, u"--fill", {}, u"WORD"},
    {Option::Verbose, u"--verbose", u"-v", {}},
    {Option::Quiet, u"--quiet", u"-q", {}, true},
    {Option::Strict, u"--strict", {}, {}},
    {Option::Help, u"--help", {}, {}},
    {Option::Version, u"--version", {}, {}},
    {Option::Slot, u"--slot", {}, u"N"},
    {Option::From, u"--from", {}, u"N"},
    {Option::EndOfOptions, u"--", {}, {}},
    {Option::Bank, u"--bank", {}, u"OUTPUT.h"},
    {Option::Show, u"--show", {}, {}},
    {Option::List, u"--list", {}, {}},
    {Option::Diff, u"--diff", {}, {}},
    {Option::Flash, u"--flash", {}, u"PORT"},
    {Option::Read, u"--read", {}, u"PORT"},
    {Option::InstallProgrammer, u"--install-programmer", {}, u"PORT"},
    {Option::Simulate, u"--simulate", {}, u"IN.wav OUT.wav"},
};

using OptionSet = std::uint32_t;

constexpr OptionSet Set(std::initializer_list<Option> options) {
    OptionSet set = 0;
    for (const Option option : options) set |= OptionSet{1} << static_cast<unsigned>(option);
    return set;
}

constexpr bool Has(OptionSet set, Option option) {
    return (set >> static_cast<unsigned>(option) & 1) != 0;
}

// What follows a mode's options: FILEs (with --slot and --from before each,
// where the mode places them), two FILEs or the IMAGE.bin to write.
enum class Operands { Files, PlacedFiles, TwoFiles, Image, None };

struct ModeRow {
    Action action;
    std::optional<Option> option;  // none: the plain conversion
    OptionSet options;             // what it takes besides its own option
    Operands operands;
};

// Each mode, in the order of the usage: what its usage line shows is what it
// accepts. --help and --version end the reading wherever they stand.
inline constexpr ModeRow kModes[] = {
    {Action::Convert, std::nullopt,
     Set({Option::Verbose, Option::Quiet, Option::Strict, Option::Help, Option::Version,
          Option::EndOfOptions}),
     Operands::Files},
    // --strict changes nothing in bank mode, where every problem is a
    // failure already; Makefiles pass it to every call.
    {Action::Bank, Option::Bank,
     Set({Option::Bin, Option::Fill, Option::Verbose, Option::Quiet, Option::Strict, Option::Slot,
          Option::From, Option::EndOfOptions}),
     Operands::PlacedFiles},
    {Action::Show, Option::Show,
     Set({Option::Fill, Option::Slot, Option::From, Option::EndOfOptions}), Operands::PlacedFiles},
    {Action::List, Option::List,
     Set({Option::Fill, Option::Slot, Option::From, Option::EndOfOptions}), Operands::PlacedFiles},
    {Action::Diff, Option::Diff, Set({Option::EndOfOptions}), Operands::TwoFiles},
    {Action::Flash, Option::Flash,
     Set({Option::Fill, Option::Verbose, Option::Quiet, Option::Slot, Option::From,
          Option::EndOfOptions}),
     Operands::PlacedFiles},
    {Action::Read, Option::Read, Set({Option::Verbose, Option::Quiet, Option::EndOfOptions}),
     Operands::Image},
    {Action::Install, Option::InstallProgrammer, Set({Option::Verbose, Option::Quiet}),
     Operands::None},
    {Action::Simulate, Option::Simulate,
     Set({Option::Program, Option::Pot0, Option::Pot1, Option::Pot2, Option::Tail, Option::Clock,
          Option::Fill, Option::Verbose, Option::Quiet, Option::Slot, Option::From,
          Option::EndOfOptions}),
     Operands::PlacedFiles},
};

const OptionRow& RowOf(Option option);
// The row of an argument that is one of the options, written either way.
const OptionRow* FindOption(std::u16string_view argument);
const ModeRow& ModeOf(Action action);

}  // namespace tarvik::cli
