#include "options.h"

#include "hex_record.h"
#include "path_parts.h"

namespace tarvik::cli {

namespace {

// Eight hexadecimal digits, the four bytes of an instruction in order.
bool ReadFill(std::u16string_view text, InstructionWord& fill) {
    if (text.size() != 2 * fill.size()) return false;
    for (std::size_t i = 0; i < fill.size(); ++i) {
        const int high = HexDigitValue(text[2 * i]);
        const int low = HexDigitValue(text[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        fill[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    return true;
}

// A program's number, one digit from 0 to kLastSlot.
std::optional<unsigned> ProgramNumber(std::u16string_view text) {
    if (text.size() != 1 || text[0] < u'0' || text[0] > u'0' + kLastSlot) return std::nullopt;
    return static_cast<unsigned>(text[0] - u'0');
}

// Whether the name ends in one of the extensions, in any letter case.
bool Ends(std::u16string_view name, std::initializer_list<std::u16string_view> ends) {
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
        if (!Working()) return options_;
        if (slot_) return Problem(Message::UsageSlotWithoutFile, {});
        if (from_) return Problem(Message::UsageFromWithoutFile, {});
        const Options::Action mode = options_.action;
        if (bin_ != nullptr && mode != Options::Action::Bank) {
            return Problem(Message::UsageBankOnly, *bin_);
        }
        if (bankRead_ != nullptr && mode != Options::Action::Bank &&
            mode != Options::Action::Show && mode != Options::Action::List &&
            mode != Options::Action::Flash) {
            return Problem(Message::UsageBankReadOnly, *bankRead_);
        }
        if ((mode == Options::Action::Flash || mode == Options::Action::Read) &&
            strict_ != nullptr) {
            return Problem(Message::UsageNotWith, *strict_, *mode_);
        }
        if (mode == Options::Action::Read) return CheckRead();
        if (options_.files.empty()) return Problem(Message::NoFile, {});
        if (mode == Options::Action::Diff && options_.files.size() != 2) {
            return Problem(Message::UsageDiffFiles, {});
        }
        // "--bank prog*.hex" takes the first input for the output: refused
        // before anything is read or written.
        if (mode == Options::Action::Bank) {
            if (Ends(options_.bankOutput, {u".hex", u".bin"})) {
                return Problem(Message::UsageBankOutputName, options_.bankOutput);
            }
            if (Ends(options_.binOutput, {u".hex", u".h"})) {
                return Problem(Message::UsageBinOutputName, options_.binOutput);
            }
        }
        return options_;
    }

private:
    // No problem found, and neither help nor the version asked for.
    bool Working() const {
        switch (options_.action) {
            case Options::Action::Convert:
            case Options::Action::Bank:
            case Options::Action::Show:
            case Options::Action::List:
            case Options::Action::Diff:
            case Options::Action::Flash:
            case Options::Action::Read:
                return true;
            case Options::Action::Help:
            case Options::Action::Version:
            case Options::Action::UsageError:
                break;
        }
        return false;
    }

    // --read takes the one IMAGE.bin it writes; an input's name there means
    // the output name was probably forgotten.
    Options CheckRead() {
        if (options_.files.size() != 1) return Problem(Message::UsageReadImage, {});
        const std::u16string_view image = options_.files.front();
        const std::u16string extension = SplitPath(image).extension;
        if (Ends(image, {u".hex", u".h"}))
            return Problem(Message::UsageImageName, image, extension);
        return options_;
    }

    // --bank, --show, --list, --diff, --flash or --read: one of them, once.
    bool ChooseMode(const std::u16string& argument, Options::Action mode) {
        if (mode_ != nullptr) {
            if (*mode_ == argument) {
                Fail(Message::UsageRepeated, argument);
            } else {
                Fail(Message::UsageModes, *mode_, argument);
            }
            return false;
        }
        mode_ = &argument;
        options_.action = mode;
        return true;
    }

    void Take(const std::u16string& argument) {
        if (optionsEnded_ || argument.size() < 2 || argument[0] != u'-') {
            options_.files.push_back(argument);
            options_.slots.push_back(slot_);
            options_.froms.push_back(from_);
            slot_.reset();
            from_.reset();
        } else if (argument == u"--") {
            optionsEnded_ = true;
        } else if (argument == u"-v" || argument == u"--verbose") {
            options_.verbosity = Verbosity::Verbose;
        } else if (argument == u"-q" || argument == u"--quiet") {
            options_.verbosity = Verbosity::Quiet;
        } else if (argument == u"--strict") {
            options_.strict = true;
            strict_ = &argument;
        } else if (argument == u"--help") {
            options_.action = Options::Action::Help;
        } else if (argument == u"--version") {
            options_.action = Options::Action::Version;
        } else if (argument == u"--bank") {
            if (!ChooseMode(argument, Options::Action::Bank)) return;
            if (!Value(options_.bankOutput) || options_.bankOutput.empty()) {
                return Fail(Message::UsageBankOutput, argument);
            }
        } else if (argument == u"--show") {
            ChooseMode(argument, Options::Action::Show);
        } else if (argument == u"--list") {
            ChooseMode(argument, Options::Action::List);
        } else if (argument == u"--diff") {
            ChooseMode(argument, Options::Action::Diff);
        } else if (argument == u"--flash" || argument == u"--read") {
            const Options::Action mode =
                argument == u"--flash" ? Options::Action::Flash : Options::Action::Read;
            if (!ChooseMode(argument, mode)) return;
            if (!Value(options_.port) || options_.port.empty()) {
                return Fail(Message::UsagePort, argument);
            }
        } else if (argument == u"--bin") {
            if (bin_ != nullptr) return Fail(Message::UsageRepeated, argument);
            if (!Value(options_.binOutput) || options_.binOutput.empty()) {
                return Fail(Message::UsageBinOutput, argument);
            }
            bin_ = &argument;
        } else if (argument == u"--fill") {
            if (fillGiven_) return Fail(Message::UsageRepeated, argument);
            std::u16string_view word;
            if (!Value(word) || !ReadFill(word, options_.fill)) {
                return Fail(Message::UsageFill, word);
            }
            fillGiven_ = true;
            bankRead_ = &argument;
        } else if (argument == u"--slot") {
            std::u16string_view number;
            if (slot_) return Fail(Message::UsageSlotTwice, {});
            if (!Value(number) || !(slot_ = ProgramNumber(number))) {
                return Fail(Message::UsageSlot, number);
            }
            bankRead_ = &argument;
        } else if (argument == u"--from") {
            std::u16string_view number;
            if (from_) return Fail(Message::UsageFromTwice, {});
            if (!Value(number) || !(from_ = ProgramNumber(number))) {
                return Fail(Message::UsageFrom, number);
            }
            bankRead_ = &argument;
        } else {
            Fail(Message::UnknownOption, argument);
        }
    }

    // The argument after an option, its value.
    bool Value(std::u16string_view& value) {
        if (next_ >= arguments_.size()) return false;
        value = arguments_[next_++];
        return true;
    }

    void Fail(Message problem, std::u16string_view argument, std::u16string_view second = {}) {
        options_.action = Options::Action::UsageError;
        options_.problem = problem;
        options_.argument = argument;
        options_.secondArgument = second;
    }
    Options Problem(Message problem, std::u16string_view argument,
                    std::u16string_view second = {}) {
        Fail(problem, argument, second);
        return options_;
    }

    const std::vector<std::u16string>& arguments_;
    std::size_t next_ = 0;
    Options options_;
    std::optional<unsigned> slot_;              // for the next FILE
    std::optional<unsigned> from_;              // for the next FILE
    const std::u16string* mode_ = nullptr;      // the mode's option, given
    const std::u16string* bin_ = nullptr;       // --bin, given: bank mode alone
    const std::u16string* bankRead_ = nullptr;  // --fill, --slot or --from, given
    const std::u16string* strict_ = nullptr;    // --strict, given
    bool optionsEnded_ = false;
    bool fillGiven_ = false;
};

}  // namespace

Options ReadOptions(const std::vector<std::u16string>& arguments) {
    return Reader(arguments).Read();
}

}  // namespace tarvik::cli
