#include "bank_command.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bank_image.h"
#include "failure.h"
#include "message_format.h"
#include "messages.h"
#include "path_split.h"

namespace tarvik::cli {

namespace {

using Kind = BankError::Kind;

// Words what is wrong with a source, after "FILE:LINE: ".
std::u16string Words(Language language, const BankError& error, const Options& options) {
    const auto say = [language](Message message, std::initializer_list<MessageArg> args = {}) {
        return Say(language, message, args);
    };
    switch (error.kind) {
        case Kind::UnknownFileKind:
            return say(Message::BankUnknownFileKind);
        case Kind::NotOpened:
        case Kind::ReadFailed: {
            std::u16string text(FailureWords(
                error.kind == Kind::NotOpened ? Outcome::InputNotOpened : Outcome::ReadFailed,
                language));
            if (!error.reason.empty()) text += u" (" + error.reason + u")";
            return text;
        }
        case Kind::NotARecord:
            return say(Message::BankNotARecord);
        case Kind::BadCharacter:
            return say(Message::BankBadCharacter,
                       {std::u16string(1, static_cast<char16_t>(error.value)), error.column});
        case Kind::OddDigitCount:
            return say(Message::BankOddDigitCount);
        case Kind::TooShort:
            return say(Message::BankTooShort);
        case Kind::CountMismatch:
            return say(Message::BankCountMismatch, {error.value, error.other});
        case Kind::BadChecksum:
            return say(Message::BankBadChecksum, {Hex(error.value, 2), Hex(error.other, 2)});
        case Kind::UnknownType:
            return say(Message::BankUnknownType, {Hex(error.value, 2)});
        case Kind::BeyondBank:
            return say(Message::BankBeyondBank, {Hex(error.value, 4)});
        case Kind::TooLarge:
            return say(Message::BankTooLarge, {error.value, error.other});
        case Kind::SpansPrograms:
            return say(Message::BankSpansPrograms, {*options.slots[error.place.source],
                                                    Hex(error.value, 4), Hex(error.other, 4)});
        case Kind::Conflict:
            return say(Message::BankConflict,
                       {Hex(error.value, 4), Hex(error.other, 2), Hex(error.earlier, 2),
                        Place(options.files[error.at.source], error.at.line)});
    }
    return {};
}

// The comment above each array: where its program came from.
std::array<std::u16string, kProgramsPerBank> Comments(const BankImage& image,
                                                      const Options& options) {
    std::array<std::u16string, kProgramsPerBank> comments;
    for (std::size_t program = 0; program < kProgramsPerBank; ++program) {
        std::u16string& comment = comments[program];
        comment = u"// " + ArrayName(program) + u": ";
        const std::vector<std::size_t> sources = image.SourcesOf(program);
        for (std::size_t i = 0; i < sources.size(); ++i) {
            comment += (i == 0 ? u"from " : u", ");
            // A name can hold anything; the line must stay one comment line.
            for (const char16_t c : options.files[sources[i]]) comment += c < 0x20 ? u'?' : c;
        }
        const std::size_t filled = image.FilledBytesOf(program);
        if (sources.empty()) {
            comment += u"no data, filled with " + FillWord(options.fill);
        } else if (filled > 0) {
            comment +=
                u" (" + Decimal(filled) + u" bytes filled with " + FillWord(options.fill) + u")";
        } else {
            comment += u" (all 512 bytes)";
        }
        comment += u"\r\n";
    }
    return comments;
}

// What -v tells about the bank.
void Tell(const BankImage& image, const Options& options, Printer& printer) {
    const Language language = printer.language();
    for (const BankSkip& skip : image.skipped()) {
        printer.Out(Place(options.files[skip.place.source], skip.place.line) + u": " +
                    Say(language, Message::BankSkipped, {Hex(skip.type, 2).substr(2)}));
    }
    for (std::size_t program = 0; program < kProgramsPerBank; ++program) {
        std::u16string files;
        for (const std::size_t source : image.SourcesOf(program)) {
            files += (files.empty() ? u"" : u", ") + ShownName(options.files[source]);
        }
        const std::size_t filled = image.FilledBytesOf(program);
        const std::u16string text =
            files.empty() ? Say(language, Message::BankProgramFilled,
                                {ArrayName(program), FillWord(options.fill)})
            : filled > 0  ? Say(language, Message::BankProgramPartly,
                                {ArrayName(program), files, filled, FillWord(options.fill)})
                          : Say(language, Message::BankProgramFrom, {ArrayName(program), files});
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

std::u16string FillWord(const std::array<std::uint8_t, 4>& fill) {
    std::u16string word;
    for (const std::uint8_t byte : fill) word += Hex(byte, 2).substr(2);
    return word;
}

std::u16string ArrayName(std::size_t program) {
    return u"ROM_" + Decimal(program / 10) + Decimal(program % 10);
}

std::optional<BankImage> ReadBank(const Options& options, const Surroundings& surroundings,
                                  Printer& printer) {
    std::optional<BankImage> image(std::in_place, options.fill);
    for (std::size_t i = 0; i < options.files.size(); ++i) {
        const BankSource source{std::u16string(options.files[i]), options.slots[i]};
        if (const std::optional<BankError> error = image->Add(source, i, surroundings.files)) {
            printer.Problem(Place(options.files[i], error->place.line),
                            Words(surroundings.language, *error, options));
            return std::nullopt;
        }
    }
    return image;
}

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
    const std::optional<BankImage> read = ReadBank(options, surroundings, printer);
    if (!read) return kExitFailure;
    const BankImage& image = *read;

    std::vector<Output> outputs;
    outputs.push_back({options.bankOutput, {}, nullptr});
    surroundings.encoder.Encode(FormatBankHeader(image.bytes(), Comments(image, options)),
                                outputs.back().bytes);
    if (!options.binOutput.empty()) {
        outputs.push_back(
            {options.binOutput, std::string(image.bytes().begin(), image.bytes().end()), nullptr});
    }
    if (!WriteAll(outputs, surroundings.files, printer)) return kExitFailure;
    if (options.verbosity == Verbosity::Verbose) Tell(image, options, printer);
    return kExitSuccess;
}

}  // namespace tarvik::cli
