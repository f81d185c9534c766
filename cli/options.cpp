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
               options_.action == Options::Action::Bank;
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
        } else if (argument == u"--help") {
            options_.action = Options::Action::Help;
        } else if (argument == u"--version") {
            options_.action = Options::Action::Version;
        } else if (argument == u"--bank") {
            if (options_.action == Options::Action::Bank)
                return Fail(Message::UsageRepeated, argument);
            if (!Value(options_.bankOutput) || options_.bankOutput.empty())
                return Fail(Message::UsageBankOutput, argument);
            options_.action = Options::Action::Bank;
        } else if (argument == u"--bin") {
            if (binGiven_) return Fail(Message::UsageRepeated, argument);
            if (!Value(options_.binOutput) || options_.binOutput.empty())
                return Fail(Message::UsageBinOutput, argument);
            binGiven_ = true;
            bankOnly_ = &argument;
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

    void Fail(Message problem, std::u16string_view argument) {
        options_.action = Options::Action::UsageError;
        options_.problem = problem;
        options_.argument = argument;
    }
    Options Problem(Message problem, std::u16string_view argument) {
        Fail(problem, argument);
        return options_;
    }

    const std::vector<std::u16string>& arguments_;
    std::size_t next_ = 0;
    Options options_;
    std::optional<unsigned> slot_;              // for the next FILE
    const std::u16string* bankOnly_ = nullptr;  // an option of bank mode, given
    bool optionsEnded_ = false;
    bool fillGiven_ = false;
    bool binGiven_ = false;
};

}  // namespace

Options ReadOptions(const std::vector<std::u16string>& arguments) {
    return Reader(arguments).Read();
}

}  // namespace tarvik::cli
