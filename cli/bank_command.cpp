#include "bank_command.h"

#include <cstdio>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "bank_image.h"
#include "failure.h"
#include "header_format.h"
#include "message_format.h"
#include "messages.h"
#include "path_split.h"
#include "text.h"

namespace tarvik::cli {

namespace {

namespace be = bank_error;

// Words what is wrong with a source, after "FILE:LINE: ".
class ErrorWords {
public:
    explicit ErrorWords(Language language) : language_(language) {}

    std::u16string operator()(const be::UnknownFileKind&) const {
        return Say(Message::BankUnknownFileKind);
    }
    std::u16string operator()(const be::NotOpened& e) const {
        return Failure(Outcome::InputNotOpened, e.reason);
    }
    std::u16string operator()(const be::ReadFailed& e) const {
        return Failure(Outcome::ReadFailed, e.reason);
    }
    std::u16string operator()(const be::NotARecord&) const { return Say(Message::BankNotARecord); }
    std::u16string operator()(const be::BadCharacter& e) const {
        // A HEX file's characters are its bytes.
        const char16_t byte = EscapedByte(static_cast<unsigned char>(e.character));
        return Say(Message::BankBadCharacter, {Escaped(std::u16string(1, byte)), e.column});
    }
    std::u16string operator()(const be::OddDigitCount&) const {
        return Say(Message::BankOddDigitCount);
    }
    std::u16string operator()(const be::TooShort&) const { return Say(Message::BankTooShort); }
    std::u16string operator()(const be::CountMismatch& e) const {
        return Say(Message::BankCountMismatch, {e.count, e.held});
    }
    std::u16string operator()(const be::LineTooLong&) const {
        return Say(Message::BankLineTooLong);
    }
    std::u16string operator()(const be::BadAddressRecord& e) const {
        return Say(Message::BankBadAddressRecord, {e.dataBytes});
    }
    std::u16string operator()(const be::RecordAfterEnd& e) const {
        return Say(Message::BankAfterEnd, {e.endLine});
    }
    std::u16string operator()(const be::BadChecksum& e) const {
        return Say(Message::BankBadChecksum, {Hex(e.checksum, 2), Hex(e.expected, 2)});
    }
    std::u16string operator()(const be::UnknownType& e) const {
        return Say(Message::BankUnknownType, {Hex(e.type, 2)});
    }
    std::u16string operator()(const be::BeyondBank& e) const {
        return Say(Message::BankBeyondBank, {Hex(e.address, 4)});
    }
    std::u16string operator()(const be::TooLarge& e) const {
        return Say(Message::BankTooLarge, {e.size, e.room});
    }
    std::u16string operator()(const be::SpansPrograms& e) const {
        return Say(Message::BankSpansPrograms, {e.slot, Hex(e.low, 4), Hex(e.high, 4)});
    }
    std::u16string operator()(const be::Conflict& e) const {
        return Say(Message::BankConflict, {Hex(e.address, 4), Hex(e.byte, 2), Hex(e.earlier, 2),
                                           Place(e.at.file, e.at.line)});
    }
    std::u16string operator()(const be::NoData&) const { return Say(Message::BankNoData); }

private:
    std::u16string Say(Message message, std::initializer_list<MessageArg> args = {}) const {
        return cli::Say(language_, message, args);
    }
    std::u16string Failure(Outcome outcome, std::u16string_view reason) const {
        std::u16string text(FailureWords(outcome, language_));
        if (!reason.empty()) text += u" (" + std::u16string(reason) + u")";
        return text;
    }

    Language language_;
};

// What -v tells about the bank.
void Tell(const BankImage& image, const Options& options, Printer& printer) {
    const Language language = printer.language();
    for (const BankSkip& skip : image.skipped()) {
        printer.Out(Place(skip.place.file, skip.place.line) + u": " +
                    Say(language, Message::BankSkipped, {Hex(skip.type, 2).substr(2)}));
    }
    const std::u16string word = header_format::Word(image.fill());
    for (std::size_t program = 0; program < kProgramsPerBank; ++program) {
        const std::u16string array = header_format::ArrayName(program);
        std::u16string files;
        for (const std::u16string_view source : image.SourcesOf(program)) {
            files += (files.empty() ? u"" : u", ") + ShownName(source);
        }
        const std::size_t filled = image.FilledBytesOf(program);
        const std::u16string text =
            files.empty() ? Say(language, Message::BankProgramFilled, {array, word})
            : filled > 0  ? Say(language, Message::BankProgramPartly, {array, files, filled, word})
                          : Say(language, Message::BankProgramFrom, {array, files});
        printer.Out(ShownName(options.bankOutput) + u": " + text);
    }
}

// One file to write, staged beside its place.
struct Output {
    std::u16string_view path;
    std::string bytes;
    std::unique_ptr<StagedFile> staged;
};

// Writes every output beside its place, then puts them in place; on a failure
// no output has changed, but where putting one in place fails after another
// is in place.
bool WriteAll(std::vector<Output>& outputs, FileSystem& files, Printer& printer) {
    for (Output& output : outputs) {
        OpenResult<StagedFile> staged = files.Stage(output.path);
        if (!staged.file) {
            printer.Failure(output.path, Outcome::OutputNotCreated, staged.reason);
            return false;
        }
        output.staged = std::move(staged.file);
    }
    for (Output* output = outputs.data(); output != outputs.data() + outputs.size(); ++output) {
        try {
            output->staged->Write(output->bytes.data(), output->bytes.size());
        } catch (const FileError& error) {
            printer.Failure(output->path, Outcome::WriteFailed, error.reason());
            return false;
        }
    }
    for (Output& output : outputs) {
        try {
            output.staged->Commit();
        } catch (const FileError& error) {
            printer.Failure(output.path, Outcome::WriteFailed, error.reason());
            return false;
        }
    }
    return true;
}

// Whether two paths name one file, or would once it is made: the same file
// now, or the same name in the same folder.
bool SameFile(std::u16string_view a, std::u16string_view b, FileSystem& files) {
    if (files.Identify(a).SameAs(files.Identify(b))) return true;
    const PathParts first = SplitPath(a), second = SplitPath(b);
    const auto folder = [](const PathParts& parts) {
        const std::u16string path = parts.drive + parts.directory;
        return path.empty() ? std::u16string(u".") : path;
    };
    return first.name + first.extension == second.name + second.extension &&
           files.Identify(folder(first)).SameAs(files.Identify(folder(second)));
}

// An output that is one of the inputs: nothing may take an input's place.
std::optional<std::u16string_view> InputAt(std::u16string_view output, const Options& options,
                                           FileSystem& files) {
    const FileId id = files.Identify(output);
    for (const std::u16string_view input : options.files) {
        if (id.SameAs(files.Identify(input))) return input;
    }
    return std::nullopt;
}

}  // namespace

int RunBank(const Options& options, const Surroundings& surroundings, Printer& printer) {
    if (!options.binOutput.empty() &&
        SameFile(options.bankOutput, options.binOutput, surroundings.files)) {
        printer.UsageError(Say(surroundings.language, Message::UsageSameOutputs));
        return kExitUsage;
    }
    for (const std::u16string_view output : {options.bankOutput, options.binOutput}) {
        if (output.empty()) continue;
        if (const auto input = InputAt(output, options, surroundings.files)) {
            printer.Problem(
                ShownName(output),
                Say(surroundings.language, Message::BankOutputIsInput, {ShownName(*input)}));
            return kExitFailure;
        }
    }
    BankImage image(options.fill);
    for (std::size_t i = 0; i < options.files.size(); ++i) {
        const BankSource source{std::u16string(options.files[i]), options.slots[i]};
        if (const std::optional<BankError> error = image.Add(source, surroundings.files)) {
            const BankPlace& place = PlaceOf(*error);
            printer.Problem(Place(place.file, place.line),
                            std::visit(ErrorWords(surroundings.language), *error));
            return kExitFailure;
        }
    }

    std::vector<Output> outputs;
    outputs.push_back({options.bankOutput, {}, nullptr});
    surroundings.encoder.Encode(BankHeader(image), outputs.back().bytes);
    if (!options.binOutput.empty()) {
        outputs.push_back(
            {options.binOutput, std::string(image.bytes().begin(), image.bytes().end()), nullptr});
    }
    if (!WriteAll(outputs, surroundings.files, printer)) return kExitFailure;
    if (options.verbosity == Verbosity::Verbose) Tell(image, options, printer);
    return kExitSuccess;
}

}  // namespace tarvik::cli
