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

// Reads the arguments one by one; the first problem ends the reading.
class Reader {
public:
    explicit Reader(const std::vector<std::u16string>& arguments) : arguments_(arguments) {}

    Options Read() {
        while (next_ < arguments_.size() && Converting()) Take(arguments_[next_++]);
        if (!Converting()) return options_;
        if (slot_) return Problem(Message::UsageSlotWithoutFile, {});
        if (options_.action == Options::Action::Convert && bankOnly_ != nullptr) {
            return Problem(Message::UsageBankOnly, *bankOnly_);
        }
        if (options_.action == Options::Action::Flash || options_.action == Options::Action::Read) {
            return CheckBoard();
        }
        if (options_.files.empty()) return Problem(Message::NoFile, {});
        // "--bank prog*.hex" takes the first input for the output: refused
        // before anything is read or written.
        if (options_.action == Options::Action::Bank) {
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
    bool Converting() const {
        return options_.action == Options::Action::Convert ||
               options_.action == Options::Action::Bank ||
               options_.action == Options::Action::Flash ||
               options_.action == Options::Action::Read;
    }

    // --flash takes FILEs as --bank does, but writes no files; --read takes
    // the one IMAGE.bin it writes.
    Options CheckBoard() {
        const bool reading = options_.action == Options::Action::Read;
        const std::u16string_view mode = reading ? u"--read" : u"--flash";
        for (const std::u16string* given : {strict_, bin_, reading ? bankOnly_ : nullptr}) {
            if (given != nullptr) return Problem(Message::UsageNotWith, *given, mode);
        }
        if (!reading) {
            if (options_.files.empty()) return Problem(Message::NoFile, {});
            return options_;
        }
        if (options_.files.size() != 1) return Problem(Message::UsageReadImage, {});
        // An input's name where the output's belongs: the output name was
        // probably forgotten.
        const std::u16string_view image = options_.files.front();
        const std::u16string extension = SplitPath(image).extension;
        for (const std::u16string_view input : {u".hex", u".h"}) {
            if (HasExtension(extension, input)) {
                return Problem(Message::UsageImageName, image, extension);
            }
        }
        return options_;
    }

    void Take(const std::u16string& argument) {
        if (optionsEnded_ || argument.size() < 2 || argument[0] != u'-') {
            options_.files.push_back(argument);
            options_.slots.push_back(slot_);
            slot_.reset();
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
            if (options_.action == Options::Action::Bank) {
                return Fail(Message::UsageRepeated, argument);
            }
            if (options_.action != Options::Action::Convert) {
                return Fail(Message::UsageOneMode, argument);
            }
            if (!Value(options_.bankOutput) || options_.bankOutput.empty()) {
                return Fail(Message::UsageBankOutput, argument);
            }
            options_.action = Options::Action::Bank;
        } else if (argument == u"--flash" || argument == u"--read") {
            const Options::Action mode =
                argument == u"--flash" ? Options::Action::Flash : Options::Action::Read;
            if (options_.action == mode) return Fail(Message::UsageRepeated, argument);
            if (options_.action != Options::Action::Convert) {
                return Fail(Message::UsageOneMode, argument);
            }
            if (!Value(options_.port)) return Fail(Message::UsagePort, argument);
            options_.action = mode;
        } else if (argument == u"--bin") {
            if (bin_ != nullptr) return Fail(Message::UsageRepeated, argument);
            if (!Value(options_.binOutput) || options_.binOutput.empty()) {
                return Fail(Message::UsageBinOutput, argument);
            }
            bankOnly_ = &argument;
            bin_ = &argument;
        } else if (argument == u"--fill") {
            if (fillGiven_) return Fail(Message::UsageRepeated, argument);
            std::u16string_view word;
            if (!Value(word) || !ReadFill(word, options_.fill)) {
                return Fail(Message::UsageFill, word);
            }
            fillGiven_ = true;
            bankOnly_ = &argument;
        } else if (argument == u"--slot") {
            std::u16string_view number;
            if (slot_) return Fail(Message::UsageSlotTwice, {});
            if (!Value(number) || number.size() != 1 || number[0] < u'0' ||
                number[0] > u'0' + kLastSlot) {
                return Fail(Message::UsageSlot, number);
            }
            slot_ = static_cast<unsigned>(number[0] - u'0');
            bankOnly_ = &argument;
        } else {
            Fail(Message::UnknownOption, argument);
        }
    }

    // Whether the name ends in one of the extensions, in any letter case.
    static bool Ends(std::u16string_view name, std::initializer_list<std::u16string_view> ends) {
        const std::u16string extension = SplitPath(name).extension;
        for (const std::u16string_view end : ends) {
            if (HasExtension(extension, end)) return true;
        }
        return false;
    }

    // The argument after an option, its value.
    bool Value(std::u16string_view& value) {
        if (next_ >= arguments_.size()) return false;
        value = arguments_[next_++];
        return true;
    }

    void Fail(Message problem, std::u16string_view argument, std::u16string_view other = {}) {
        options_.action = Options::Action::UsageError;
        options_.problem = problem;
        options_.argument = argument;
        options_.other = other;
    }
    Options Problem(Message problem, std::u16string_view argument, std::u16string_view other = {}) {
        Fail(problem, argument, other);
        return options_;
    }

    const std::vector<std::u16string>& arguments_;
    std::size_t next_ = 0;
    Options options_;
    std::optional<unsigned> slot_;              // for the next FILE
    const std::u16string* bankOnly_ = nullptr;  // an option of bank mode, given
    const std::u16string* bin_ = nullptr;       // --bin, given
    const std::u16string* strict_ = nullptr;    // --strict, given
    bool optionsEnded_ = false;
    bool fillGiven_ = false;
};

}  // namespace

Options ReadOptions(const std::vector<std::u16string>& arguments) {
    return Reader(arguments).Read();
}

}  // namespace tarvik::cli
