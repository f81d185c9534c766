/*
 * Turns the command line into Options. A Reader takes the arguments in order: it records each
 * option given, fills in the value the chosen mode waits for, and gives every FILE the --slot and
 * --from that came just before it. The first problem sets the action to UsageError with its
 * message and values, and the reading stops there; --help and --version stop it the same way. Once
 * the arguments run out, Read checks what needs the whole line. Those checks cover a mode value
 * still missing, options the chosen mode does not take, a --slot or --from with no FILE after it,
 * the number of operands, and output names that would overwrite an input.
 */
#include "options.h"

#include <algorithm>
#include <cstdint>

#include "hex_record.h"
#include "option_table.h"
#include "path_parts.h"

namespace tarvik::cli {

namespace {

// Eight hexadecimal digits, the four bytes of an instruction in order.
bool ReadFill(std::u16string_view text, InstructionWord& fill) {
    // The text needs exactly two digits per byte of the word, high digit first: "1F" gives 1 << 4
    // | 15 = 0x1F. A failure part way through leaves the earlier bytes of fill already written.
    if (text.size() != 2 * fill.size()) return false;
    for (std::size_t i = 0; i < fill.size(); ++i) {
        const int high = HexDigitValue(text[2 * i]);
        const int low = HexDigitValue(text[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        fill[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    return true;
}

constexpr unsigned kFillDigits = 2 * kInstructionBytes;

// A program's number, one digit from 0 to kLastSlot.
std::optional<unsigned> ProgramNumber(std::u16string_view text) {
    // The argument must be a single character, so "10" fails on its length before its value is
    // looked at.
    if (text.size() != 1 || text[0] < u'0' || text[0] > u'0' + kLastSlot) return std::nullopt;
    return static_cast<unsigned>(text[0] - u'0');
}

// A decimal number without sign or exponent, "0.25", "1", ".5", read the
// same in every locale; up to 9 digits before the point.
std::optional<double> Decimal(std::u16string_view text) {
    // With no point, the whole text is the whole part: "5." reads as 5, ".5" as 0.5, and "." alone
    // is refused. In "1.2.3" the fraction "2.3" fails the digit test.
    const std::size_t point = text.find(u'.');
    const std::u16string_view whole = text.substr(0, point);
    const std::u16string_view fraction =
        point == std::u16string_view::npos ? std::u16string_view{} : text.substr(point + 1);
    // Nine digits keep the whole part below 10^9.
    if ((whole.empty() && fraction.empty()) || whole.size() > 9) return std::nullopt;
    const auto digits = [](std::u16string_view part) {
        return std::all_of(part.begin(), part.end(),
                           [](char16_t c) { return c >= u'0' && c <= u'9'; });
    };
    if (!digits(whole) || !digits(fraction)) return std::nullopt;
    double value = 0;
    for (const char16_t c : whole) value = value * 10 + (c - u'0');
    // Exact in double up to 15 digits, divided once: the nearest double.
    std::uint64_t tenths = 0, scale = 1;
    // Only the first 15 fraction digits count, so the scale stays within 10^15; later digits are
    // checked but dropped. For "0.25", tenths is 25 and scale is 100, giving 0.25.
    for (std::size_t i = 0; i < fraction.size() && i < 15; ++i) {
        tenths = tenths * 10 + static_cast<std::uint64_t>(fraction[i] - u'0');
        scale *= 10;
    }
    return value + static_cast<double>(tenths) / static_cast<double>(scale);
}

// A whole number of up to 9 digits.
std::optional<std::uint32_t> WholeNumber(std::u16string_view text) {
    // Nine decimal digits stay below 10^9, which fits in 32 bits, so the sum cannot overflow.
    if (text.empty() || text.size() > 9) return std::nullopt;
    std::uint32_t value = 0;
    for (const char16_t c : text) {
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + static_cast<std::uint32_t>(c - u'0');
    }
    return value;
}

// Whether the name ends in one of the extensions, in any letter case.
bool Ends(std::u16string_view name, std::initializer_list<std::u16string_view> ends) {
    // Only the extension SplitPath finds is compared, through HasExtension.
    const std::u16string extension = SplitPath(name).extension;
    for (const std::u16string_view end : ends) {
        if (HasExtension(extension, end)) return true;
    }
    return false;
}

// Reads the arguments one by one; the first problem ends the reading.
class Reader {
public:
    explicit Reader(const std::vector<std::u16string>& arguments) : arguments_(arguments) {}

    Options Read() {
        while (next_ < arguments_.size() && Working()) Take(arguments_[next_++]);
        // Whichever of --help, --version or a problem comes first decides the result, and any
        // arguments after it are never looked at.
        if (!Working()) return options_;
        // A mode option still waiting here was the last word needing its value, as in "tarvik-cli
        // --flash".
        if (pending_ != nullptr) {
            Missing(*pending_);
            return options_;
        }
        const ModeRow& mode = ModeOf(options_.action);
        // The mode's own options are not in given_. Every other option is checked against the
        // chosen mode's set, and the first one the mode does not take is reported.
        for (const Given& given : given_) {
            if (Has(mode.options, given.option)) continue;
            if (mode.option) {
                return Problem(Message::UsageNotOfMode,
                               {*given.argument, RowOf(*mode.option).name});
            }
            return Problem(Message::UsageNotOfConversion,
                           {*given.argument, ModesTaking(given.option)});
        }
        // Each FILE clears slot_ and from_, so a value left here belonged to a --slot or --from
        // after the last FILE.
        if (slot_) return Problem(Message::UsageSlotWithoutFile);
        if (from_) return Problem(Message::UsageFromWithoutFile);
        switch (mode.operands) {
            case Operands::Files:
            case Operands::PlacedFiles:
                // "--flash slot0.hex": the FILE went for the PORT.
                if (options_.files.empty() && Ends(options_.port, {u".hex", u".bin", u".h"})) {
                    return Problem(Message::UsagePortIsFile,
                                   {RowOf(*mode.option).name, options_.port});
                }
                // Any operands-free check for the conversion and placed-FILE modes ends here: they
                // need at least one FILE.
                if (options_.files.empty()) return Problem(Message::NoFile);
                break;
            case Operands::TwoFiles:
                if (options_.files.size() != 2) return Problem(Message::UsageDiffFiles);
                break;
            case Operands::Image:
                if (options_.files.size() != 1) return Problem(Message::UsageReadImage);
                // --read's single operand is also checked for looking like an input.
                return CheckImage();
            case Operands::None:
                if (!options_.files.empty()) {
                    // Only the first surplus operand is named.
                    return Problem(Message::UsageInstallOperand, {options_.files.front()});
                }
                break;
        }
        // "--simulate in.wav prog.hex other.hex" would write over prog.hex;
        // so would it over an FV-1 source, .spn or .asm.
        if (mode.action == Action::Simulate &&
            Ends(options_.simulateOutput, {u".hex", u".bin", u".h", u".spn", u".asm"})) {
            return Problem(Message::UsageSimulateOutputName, {options_.simulateOutput});
        }
        // "--bank prog*.hex" takes the first input for the output: refused
        // before anything is read or written.
        if (mode.action == Action::Bank) {
            // For "--bank prog*.hex", the shell's first match would become OUTPUT.h; a .hex or
            // .bin there is refused.
            if (Ends(options_.bankOutput, {u".hex", u".bin"})) {
                return Problem(Message::UsageBankOutputName, {options_.bankOutput});
            }
            if (Ends(options_.binOutput, {u".hex", u".h"})) {
                return Problem(Message::UsageBinOutputName, {options_.binOutput});
            }
        }
        return options_;
    }

private:
    // An option given, where it stands on the command line.
    struct Given {
        Option option;
        // This points into arguments_, which must outlive the Reader; the text is kept for the
        // messages that name the option.
        const std::u16string* argument;
    };

    // No problem found, and neither help nor the version asked for.
    bool Working() const {
        switch (options_.action) {
            case Action::Convert:
            case Action::Bank:
            case Action::Show:
            case Action::List:
            case Action::Diff:
            case Action::Flash:
            case Action::Read:
            case Action::Install:
            case Action::Simulate:
                return true;
            case Action::Help:
            case Action::Version:
            case Action::UsageError:
                break;
        }
        return false;
    }

    // The modes that take the option, for a plain conversion given one.
    static ModeList ModesTaking(Option option) {
        // Names, in kModes order, every mode that takes the option: --fill gives "--bank",
        // "--show", "--list", "--flash" and "--simulate". The plain conversion has no option and
        // is never listed.
        ModeList modes;
        for (const ModeRow& mode : kModes) {
            if (mode.option && Has(mode.options, option)) {
                modes.options.push_back(RowOf(*mode.option).name);
            }
        }
        return modes;
    }

    // --read's one IMAGE.bin: an input's name there means the output name was
    // probably forgotten.
    Options CheckImage() {
        const std::u16string_view image = options_.files.front();
        const std::size_t extension = SplitPath(image).extension.size();
        // "--read PORT slot0.hex" is refused, naming the file and its last characters, as many as
        // SplitPath's extension holds.
        if (Ends(image, {u".hex", u".h"})) {
            return Problem(Message::UsageImageName,
                           {image, image.substr(image.size() - extension)});
        }
        return options_;
    }

    // --bank, --show, --diff, --flash or --read: one of them, once.
    void ChooseMode(const std::u16string& argument, Action mode) {
        if (mode_ != nullptr) {
            // The same mode option twice is a repeat; two different mode options name both.
            if (*mode_ == argument) return Fail(Message::UsageRepeated, {argument});
            return Fail(Message::UsageModes, {*mode_, argument});
        }
        // The pointer is into arguments_; only one mode is kept.
        mode_ = &argument;
        options_.action = mode;
    }

    // An argument that is no option: the value a mode waits for, or a FILE.
    void TakeOperand(const std::u16string& argument) {
        if (pending_ != nullptr) {
            // An empty argument in place of the mode's value counts as a missing value.
            if (argument.empty()) return Missing(*pending_);
            // --simulate stays pending through two operands: the first becomes IN.wav, and only
            // the second, OUT.wav, clears pending_.
            if (pending_->option == Option::Simulate) {
                // IN.wav, then OUT.wav.
                if (options_.simulateInput.empty()) {
                    options_.simulateInput = argument;
                    return;
                }
                options_.simulateOutput = argument;
            } else {
                (pending_->option == Option::Bank ? options_.bankOutput : options_.port) = argument;
            }
            pending_ = nullptr;
            return;
        }
        // files, slots and froms grow together, so the same index gives a FILE's slot and from.
        // Clearing them after each FILE keeps a --slot from applying to more than one FILE.
        options_.files.push_back(argument);
        options_.slots.push_back(slot_);
        options_.froms.push_back(from_);
        slot_.reset();
        from_.reset();
    }

    void Take(const std::u16string& argument) {
        // After "--", every argument is an operand, even "--bank". Before it, "-" alone is an
        // operand, and any other word starting with '-' that no row names is refused.
        const OptionRow* row = optionsEnded_ ? nullptr : FindOption(argument);
        if (row == nullptr) {
            if (optionsEnded_ || argument.size() < 2 || argument[0] != u'-') {
                return TakeOperand(argument);
            }
            return Fail(Message::UnknownOption, {argument});
        }
        // The mode's PORT or OUTPUT.h may wait behind options that take no value.
        if (pending_ != nullptr && !row->value.empty()) return Missing(*pending_);
        // The option is recorded before its value is read, so TakeValued's count includes this
        // one.
        given_.push_back({row->option, &argument});
        switch (row->option) {
            case Option::EndOfOptions:
                optionsEnded_ = true;
                return;
            case Option::Verbose:
                options_.verbosity = Verbosity::Verbose;
                return;
            case Option::Quiet:
                options_.verbosity = Verbosity::Quiet;
                return;
            case Option::Strict:
                options_.strict = true;
                return;
            case Option::Help:
                options_.action = Action::Help;
                return;
            case Option::Version:
                options_.action = Action::Version;
                return;
            case Option::Bank:
            case Option::Show:
            case Option::List:
            case Option::Diff:
            case Option::Flash:
            case Option::Read:
            case Option::InstallProgrammer:
            case Option::Simulate:
                // The mode option is removed again because every mode takes its own option, and
                // Read must not check it.
                given_.pop_back();  // its own option: every mode takes it
                for (const ModeRow& mode : kModes) {
                    if (mode.option == row->option) ChooseMode(argument, mode.action);
                }
                // When ChooseMode has failed, Working is false and nothing is left pending.
                if (Working() && !row->value.empty()) pending_ = row;
                return;
            case Option::Bin:
            case Option::Fill:
            case Option::Dialect:
            case Option::Slot:
            case Option::From:
            case Option::Program:
            case Option::Pot0:
            case Option::Pot1:
            case Option::Pot2:
            case Option::Tail:
            case Option::Clock:
                return TakeValued(*row, argument);
        }
    }

    // --bin, --fill, --slot or --from and the argument after it.
    void TakeValued(const OptionRow& row, const std::u16string& argument) {
        // --slot and --from once a FILE, the others once a call.
        const bool again = std::count_if(given_.begin(), given_.end(), [&row](const Given& given) {
                               return given.option == row.option;
                           }) > 1;
        // --slot and --from may appear once per FILE; a second one before the same FILE is caught
        // through slot_ or from_, which are still set.
        if (row.option != Option::Slot && row.option != Option::From && again) {
            return Fail(Message::UsageRepeated, {argument});
        }
        if (row.option == Option::Slot && slot_) return Fail(Message::UsageSlotTwice);
        if (row.option == Option::From && from_) return Fail(Message::UsageFromTwice);
        // Another option after it is no value: the value is missing.
        if (next_ >= arguments_.size() || FindOption(arguments_[next_]) != nullptr) {
            return Missing(row);
        }
        // Consuming the value here means Read's loop never sees it as an argument.
        const std::u16string_view value = arguments_[next_++];
        switch (row.option) {
            case Option::Bin:
                if (value.empty()) return Missing(row);
                options_.binOutput = value;
                return;
            case Option::Fill:
                if (!ReadFill(value, options_.fill)) {
                    return Fail(Message::UsageFill, {value, kFillDigits});
                }
                return;
            case Option::Dialect:
                if (value == u"spinasm") {
                    options_.dialect = assembling::Dialect::SpinAsm;
                } else if (value == u"asfv1") {
                    options_.dialect = assembling::Dialect::Asfv1;
                } else {
                    return Fail(Message::UsageDialect, {value});
                }
                return;
            case Option::Slot:
                // The assignment both stores the number and tests it; on failure slot_ is left
                // empty.
                if (!(slot_ = ProgramNumber(value))) {
                    return Fail(Message::UsageSlot, {value, 0u, kLastSlot});
                }
                return;
            case Option::From:
                if (!(from_ = ProgramNumber(value))) {
                    return Fail(Message::UsageFrom, {value, 0u, kLastSlot});
                }
                return;
            case Option::Program:
                if (!(options_.program = ProgramNumber(value))) {
                    return Fail(Message::UsageProgram, {value, 0u, kLastSlot});
                }
                return;
            case Option::Pot0:
            case Option::Pot1:
            case Option::Pot2: {
                const std::optional<double> pot = Decimal(value);
                // Decimal takes no sign, so only the upper bound needs a check: "1" passes, while
                // "1.5" and "-0.5" are refused.
                if (!pot || *pot > 1) return Fail(Message::UsagePot, {row.name, value});
                // Pot0, Pot1 and Pot2 are consecutive in the enum, so --pot2 lands in pots[2].
                options_.pots[static_cast<std::size_t>(row.option) -
                              static_cast<std::size_t>(Option::Pot0)] = *pot;
                return;
            }
            case Option::Tail: {
                const std::optional<double> tail = Decimal(value);
                if (!tail) return Fail(Message::UsageTail, {value});
                options_.tail = *tail;
                return;
            }
            case Option::Clock: {
                const std::optional<std::uint32_t> clock = WholeNumber(value);
                // Both bounds are allowed, and anything over nine digits fails in WholeNumber
                // first.
                if (!clock || *clock < kLowestClock || *clock > kHighestClock) {
                    return Fail(Message::UsageClock, {value, kLowestClock, kHighestClock});
                }
                options_.clock = *clock;
                return;
            }
            default:
                return;
        }
    }

    // The option's value is missing: what it needs.
    void Missing(const OptionRow& row) {
        switch (row.option) {
            case Option::Bank:
                return Fail(Message::UsageBankOutput);
            case Option::Bin:
                return Fail(Message::UsageBinOutput);
            case Option::Fill:
                return Fail(Message::UsageFillMissing, {kFillDigits});
            case Option::Dialect:
                return Fail(Message::UsageDialectMissing);
            case Option::Slot:
                return Fail(Message::UsageSlotMissing, {0u, kLastSlot});
            case Option::From:
                return Fail(Message::UsageFromMissing, {0u, kLastSlot});
            case Option::Simulate:
                return Fail(Message::UsageSimulateFiles);
            case Option::Program:
                return Fail(Message::UsageProgramMissing, {0u, kLastSlot});
            case Option::Pot0:
            case Option::Pot1:
            case Option::Pot2:
                return Fail(Message::UsagePotMissing, {row.name});
            case Option::Tail:
                return Fail(Message::UsageTailMissing);
            case Option::Clock:
                return Fail(Message::UsageClockMissing, {kLowestClock, kHighestClock});
            // The rows that reach this default are the mode options whose value is a PORT.
            default:
                return Fail(Message::UsagePort, {row.name});
        }
    }

    void Fail(Message problem, std::vector<UsageValue> values = {}) {
        // Fail only records the problem; the loop in Read sees Working turn false and stops taking
        // arguments.
        options_.action = Action::UsageError;
        options_.problem = problem;
        options_.values = std::move(values);
    }
    // This lets Read's final checks report a problem and return in one statement.
    Options Problem(Message problem, std::vector<UsageValue> values = {}) {
        Fail(problem, std::move(values));
        return options_;
    }

    const std::vector<std::u16string>& arguments_;
    std::size_t next_ = 0;
    Options options_;
    // Counting in TakeValued relies on this keeping repeats.
    std::vector<Given> given_;              // every option given but the mode's own
    std::optional<unsigned> slot_;          // for the next FILE
    std::optional<unsigned> from_;          // for the next FILE
    const std::u16string* mode_ = nullptr;  // the mode's option, given
    // This is set only for mode options that take a value, and cleared once that value arrives.
    const OptionRow* pending_ = nullptr;    // the mode's option, waiting for its value
    // This is set by "--"; from then on no argument is looked up as an option.
    bool optionsEnded_ = false;
};

}  // namespace

Options ReadOptions(const std::vector<std::u16string>& arguments) {
    // A fresh Reader holds a reference to the arguments only for the length of this call.
    return Reader(arguments).Read();
}

}  // namespace tarvik::cli
