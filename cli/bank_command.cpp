/*
 * Carries out --bank. It first refuses outputs that name one file, or that would replace an input.
 * It then adds every FILE to a BankImage, prints or counts the warnings, encodes the image as a
 * header, and writes the header and, when asked, the raw image through WriteTogether. Every
 * refusal and failure returns before WriteTogether, so nothing is written. Tell runs only after a
 * successful write, and --strict still fails the run after writing when there were warnings.
 */
#include "bank_command.h"

#include <cstdio>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "bank_error_words.h"
#include "bank_header.h"
#include "bank_image.h"
#include "bank_sources.h"
#include "header_format.h"
#include "header_place.h"
#include "input_files.h"
#include "message_format.h"
#include "messages.h"
#include "path_parts.h"
#include "text.h"

namespace tarvik::cli {

namespace {

// What -v tells about the bank.
void Tell(const BankImage& image, const Options& options, Printer& printer) {
    const Language language = printer.language();
    for (const BankSkip& skip : image.skipped()) {
        printer.Out(PlaceWords(skip.place, ShownName) + u": " +
                    Say(language, Message::BankSkipped, {Hex(skip.type, 2).substr(2)}));
    }
    const std::u16string word = header_format::Word(image.fill());
    for (std::size_t program = 0; program < kProgramsPerBank; ++program) {
        const std::u16string array = header_format::ArrayName(program);
        std::u16string files;
        for (const std::u16string_view source : image.SourcesOf(program)) {
            AppendToList(files, ShownName(source), language);
        }
        const std::size_t filled = image.FilledBytesOf(program);
        // There are three cases. With no source at all, the program is the fill word throughout.
        // With sources and some bytes filled, the text gives the files and the filled count. With
        // sources and nothing filled, it gives only the files.
        const std::u16string text =
            files.empty() ? Say(language, Message::BankProgramFilled, {array, word})
            : filled > 0  ? Say(language, Message::BankProgramPartly, {array, files, filled, word})
                          : Say(language, Message::BankProgramFrom, {array, files});
        printer.Out(ShownName(options.bankOutput) + u": " + text);
    }
}

// Whether two paths name one file, or would once it is made: the same file
// now, or the same name in the same folder.
bool SameFile(std::u16string_view a, std::u16string_view b, FileSystem& files) {
    // Paths that already name one existing file match here.
    if (files.Identify(a).SameAs(files.Identify(b))) return true;
    // This path catches an output that does not exist yet: the name with its extension must match
    // exactly, and the folders must identify as one.
    const PathParts first = SplitPath(a), second = SplitPath(b);
    const auto folder = [](const PathParts& parts) {
        const std::u16string path = parts.drive + parts.directory;
        // A bare name has no drive or directory, so its folder is taken as ".", the current
        // folder.
        return path.empty() ? std::u16string(u".") : path;
    };
    return first.name + first.extension == second.name + second.extension &&
           files.Identify(folder(first)).SameAs(files.Identify(folder(second)));
}

}  // namespace

int RunBank(const Options& options, const Surroundings& surroundings, Printer& printer) {
    // The two outputs are compared only when --bin-style output was asked for, since bankOutput is
    // always present.
    if (!options.binOutput.empty() &&
        SameFile(options.bankOutput, options.binOutput, surroundings.files)) {
        printer.UsageError(Say(surroundings.language, Message::UsageSameOutputs));
        return kExitUsage;
    }
    InputFiles inputs(surroundings.files);
    for (const std::u16string_view input : options.files) inputs.Add(input);
    // Each output is checked against every input, and the first one that would replace an input
    // stops the run, naming both files.
    for (const std::u16string_view output : {options.bankOutput, options.binOutput}) {
        if (output.empty()) continue;
        if (const auto input = inputs.ReplacedBy(output)) {
            printer.Problem(
                ShownName(output),
                Say(surroundings.language, Message::BankOutputIsInput, {ShownName(*input)}));
            return kExitFailure;
        }
    }
    // With headers as inputs, "--bank *.h" takes the first for the output.
    if (JudgeHeaderPlace(options.bankOutput, surroundings.files) == HeaderPlace::Other) {
        printer.UsageError(Say(surroundings.language, Message::UsageOutputNotBank,
                               {ShownName(options.bankOutput)}));
        return kExitUsage;
    }
    BankImage image(options.fill);
    // AddSources prints its own problem lines, so only the exit status is decided here.
    if (!AddSources(image, options, surroundings, printer)) return kExitFailure;
    // Warnings as the plain conversion gives them: -q leaves them out, and
    // with --strict counts them.
    if (options.verbosity != Verbosity::Quiet) {
        WarnOfZeroPrograms(image, printer);
        WarnOfMissingEnds(image, printer);
    } else if (options.strict) {
        std::vector<BankPlace> places;
        for (const ZeroPadding& padding : image.zeroPaddings()) places.push_back(padding.place);
        for (const MissingEndRecord& missing : image.missingEnds()) {
            places.push_back(missing.place);
        }
        for (const BankPlace& place : places) {
            printer.Problem(Place(place.file, place.line),
                            Say(surroundings.language, Message::StrictCount, {1}));
        }
        for (const BankImage::SourceWarnings& source : image.sourceWarnings()) {
            printer.Problem(ShownName(source.path), Say(surroundings.language, Message::StrictCount,
                                                        {source.diagnostics.size()}));
        }
    }
    // warned is worked out whatever the verbosity, so --strict fails even when the warnings were
    // printed in full.
    const bool warned = !image.zeroPaddings().empty() || !image.missingEnds().empty() ||
                        !image.sourceWarnings().empty();

    std::string header;
    surroundings.encoder.Encode(BankHeader(image), header);
    // The bank's header is ASCII; a system that cannot convert even that
    // leaves both outputs as they were.
    if (std::optional<Cause> failure = surroundings.encoder.TakeFailure()) {
        printer.Failure(options.bankOutput, Outcome::WriteFailed, *failure);
        return kExitFailure;
    }
    // This is a view over the image's own bytes, valid while image lives, which covers the write
    // below.
    const std::string_view bin(reinterpret_cast<const char*>(image.bytes().data()),
                               image.bytes().size());
    // The header always goes to bankOutput. A failure reports the path and outcome WriteTogether
    // returns, not necessarily the header's.
    std::vector<FileToWrite> outputs{{options.bankOutput, header}};
    if (!options.binOutput.empty()) outputs.push_back({options.binOutput, bin});
    if (const std::optional<WriteFailure> failure = WriteTogether(surroundings.files, outputs)) {
        printer.Failure(failure->path, failure->outcome, failure->cause);
        return kExitFailure;
    }
    if (options.verbosity == Verbosity::Verbose) Tell(image, options, printer);
    // Under --strict, warnings give a failing status even though both outputs have already been
    // written.
    return options.strict && warned ? kExitFailure : kExitSuccess;
}

}  // namespace tarvik::cli
