#include "cli.h"

#include <utility>

#include "convert_file.h"
#include "file_report.h"
#include "messages.h"
#include "options.h"
#include "path_split.h"

namespace tarvik::cli {

namespace {

// Prints the lines of one run, each beginning "tarvik-cli: ".
class Printer {
public:
    explicit Printer(const Surroundings& surroundings)
        : console_(surroundings.console), language_(surroundings.language) {}

    Language language() const { return language_; }

    void UsageError(std::u16string_view problem) {
        console_.Error(Line(problem) + Say(language_, Message::Usage) + u"\n");
    }
    // "tarvik-cli: FILE: failure (reason)"
    void Failure(std::u16string_view path, const ConversionResult& result) {
        std::u16string text = ShownName(path);
        text += u": ";
        text += FailureWords(result.outcome, language_);
        if (!result.reason.empty()) text += u" (" + result.reason + u")";
        console_.Error(Line(text));
    }
    // "tarvik-cli: FILE:LINE: warning: text", or "FILE: warning: text" for the
    // file as a whole.
    void Warnings(std::u16string_view path, const WarningLog& log) {
        for (const Warning& warning : log.Warnings()) {
            std::u16string text = ShownName(path);
            if (warning.line != 0) text += u':' + Decimal(warning.line);
            text += u": " + Say(language_, Message::WarningLabel) + u": " + warning.text;
            console_.Error(Line(text));
        }
    }
    void StrictCount(std::u16string_view path, std::size_t warnings) {
        console_.Error(
            Line(ShownName(path) + u": " + Say(language_, Message::StrictCount, {warnings})));
    }
    // "tarvik-cli: FILE: not converted: its output would replace OTHER, ..."
    void Refusal(std::u16string_view path, std::u16string_view other) {
        console_.Error(Line(ShownName(path) + u": " +
                            Say(language_, Message::InputWouldBeReplaced, {ShownName(other)})));
    }
    void Out(std::u16string_view text) { console_.Out(std::u16string(text) + u"\n"); }

private:
    static std::u16string Line(std::u16string_view text) {
        return std::u16string(kProgram) + u": " + std::u16string(text) + u"\n";
    }

    Console& console_;
    Language language_;
};

// The files of one call, so that no file's output replaces another of them.
class Inputs {
public:
    Inputs(const std::vector<std::u16string_view>& paths, FileSystem& files) : files_(files) {
        for (const std::u16string_view path : paths)
            inputs_.push_back({path, files.Identify(path)});
    }

    // The other input that path's output would replace, or nothing.
    std::u16string_view ReplacedBy(std::u16string_view path) const {
        const PathParts parts = SplitPath(path);
        const FileId output = files_.Identify(OutputPath(parts, ModeForExtension(parts.extension)));
        const FileId self = files_.Identify(path);
        for (const auto& [input, id] : inputs_) {
            if (id.SameAs(output) && !id.SameAs(self)) return input;
        }
        return {};
    }

private:
    FileSystem& files_;
    std::vector<std::pair<std::u16string_view, FileId>> inputs_;
};

}  // namespace

int Run(const std::vector<std::u16string>& arguments, const Surroundings& surroundings) {
    const Options options = ReadOptions(arguments);
    Printer printer(surroundings);
    switch (options.action) {
        case Options::Action::Help:
            printer.Out(HelpText(surroundings.language));
            return kExitSuccess;
        case Options::Action::Version:
            printer.Out(std::u16string(kProgram) + u" " + TARVIK_VERSION_U16);
            return kExitSuccess;
        case Options::Action::UsageError:
            printer.UsageError(
                options.unknownOption.empty()
                    ? Say(surroundings.language, Message::NoFile)
                    : Say(surroundings.language, Message::UnknownOption, {options.unknownOption}));
            return kExitUsage;
        case Options::Action::Convert:
            break;
    }

    const Inputs inputs(options.files, surroundings.files);
    bool failed = false;
    bool warned = false;
    for (const std::u16string_view path : options.files) {
        if (const std::u16string_view other = inputs.ReplacedBy(path); !other.empty()) {
            printer.Refusal(path, other);
            failed = true;
            continue;
        }
        FileReport report(surroundings.language, surroundings.encoder);
        const ConversionContext context{surroundings.files, surroundings.encoder,
                                        WriteMode::Buffered, &report};
        const ConversionResult result = ConvertFile(path, context);
        if (!result.converted()) {
            printer.Failure(path, result);
            failed = true;
            continue;
        }
        const std::size_t warnings = report.log().total();
        warned = warned || warnings > 0;
        if (options.verbosity != Verbosity::Quiet) printer.Warnings(path, report.log());
        if (options.verbosity == Verbosity::Quiet && options.strict && warnings > 0) {
            printer.StrictCount(path, warnings);
        }
        if (options.verbosity == Verbosity::Verbose) {
            printer.Out(report.Summary(surroundings.language));
        }
    }
    return failed || (options.strict && warned) ? kExitFailure : kExitSuccess;
}

}  // namespace tarvik::cli
