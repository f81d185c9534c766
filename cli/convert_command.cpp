/*
 * Converts each FILE in turn with ConvertFile, giving each its own FileReport. A file is refused
 * before conversion when its output would replace another input of the same call. One file failing
 * does not stop the rest. The status is a failure when any file failed, or under --strict when any
 * converted file had warnings. Warnings are printed unless -q is set; -q with --strict gives a
 * count line per file instead, and -v adds a summary line.
 */
#include "convert_command.h"

#include "convert_file.h"
#include "file_report.h"
#include "input_files.h"
#include "messages.h"
#include "program_layout.h"

namespace tarvik::cli {

namespace {

// "INPUT -> OUTPUT: N arrays, M rows" (HEX) or "...: N declarations, M lines".
std::u16string Summary(const FileReport& report, Language language) {
    if (report.mode() == ConversionMode::Hex) {
        const std::uint64_t rows = report.rows();
        // This is a ceiling division: a last, partial program still counts as one array, so a row
        // count one past a multiple of kInstructionsPerProgram adds an array.
        const std::uint64_t arrays = (rows + kInstructionsPerProgram - 1) / kInstructionsPerProgram;
        return Say(language, Message::HexSummary,
                   {ShownName(report.input()), ShownName(report.output()), arrays, rows});
    }
    return Say(language, Message::HeaderSummary,
               {ShownName(report.input()), ShownName(report.output()), report.declarations(),
                report.lines()});
}

}  // namespace

int RunConvert(const Options& options, const Surroundings& surroundings, Printer& printer) {
    const Language language = surroundings.language;
    InputFiles inputs(surroundings.files);
    for (const std::u16string_view path : options.files) inputs.Add(path);

    bool failed = false;
    bool warned = false;
    for (std::size_t index = 0; index < options.files.size(); ++index) {
        const std::u16string_view path = options.files[index];
        // An output that would replace another input of the call; the file's
        // own input is the conversion job's to refuse.
        const std::optional<std::u16string_view> replaced =
            inputs.ReplacedBy(OutputPath(path), inputs.IdOf(index));
        if (replaced) {
            printer.Problem(ShownName(path),
                            Say(language, Message::InputWouldBeReplaced, {ShownName(*replaced)}));
            failed = true;
            continue;
        }
        FileReport report(surroundings.encoder);
        const ConversionContext context{surroundings.files, surroundings.encoder,
                                        WriteMode::Buffered, &report};
        const ConversionResult result = ConvertFile(path, context);
        if (!result.converted()) {
            // A failure to create or write the output names the output.
            const bool output = result.outcome == Outcome::OutputNotCreated ||
                                result.outcome == Outcome::WriteFailed;
            // A failure to create or write the output names OutputPath(path); every other failure
            // names the input.
            printer.Failure(output ? OutputPath(path) : std::u16string(path), result.outcome,
                            result.cause);
            failed = true;
            continue;
        }
        const std::size_t warnings = report.findings().total();
        // Warnings are counted even under -q, so --strict can fail the run without printing them.
        warned = warned || warnings > 0;
        if (options.verbosity != Verbosity::Quiet) printer.Warnings(path, report.findings());
        if (options.verbosity == Verbosity::Quiet && options.strict && warnings > 0) {
            printer.Problem(ShownName(path), Say(language, Message::StrictCount, {warnings}));
        }
        if (options.verbosity == Verbosity::Verbose) printer.Out(Summary(report, language));
    }
    return failed || (options.strict && warned) ? kExitFailure : kExitSuccess;
}

}  // namespace tarvik::cli
