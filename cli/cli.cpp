#include "cli.h"

#include <utility>

#include "bank_command.h"
#include "convert_file.h"
#include "file_report.h"
#include "flash_command.h"
#include "messages.h"
#include "options.h"
#include "path_split.h"
#include "printer.h"

namespace tarvik::cli {

namespace {

// The files of one call, so that no file's output replaces another of them.
class Inputs {
public:
    Inputs(const std::vector<std::u16string_view>& paths, FileSystem& files) : files_(files) {
        for (const std::u16string_view path : paths)
            inputs_.push_back({path, files.Identify(path)});
    }

    // The other input that the index-th input's output would replace, or
    // nothing.
    std::u16string_view ReplacedBy(std::size_t index) const {
        const PathParts parts = SplitPath(inputs_[index].first);
        const FileId output = files_.Identify(OutputPath(parts, ModeForExtension(parts.extension)));
        for (const auto& [input, id] : inputs_) {
            if (id.SameAs(output) && !id.SameAs(inputs_[index].second)) return input;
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
    Printer printer(surroundings.console, surroundings.language);
    switch (options.action) {
        case Options::Action::Help:
            printer.Out(HelpText(surroundings.language));
            return kExitSuccess;
        case Options::Action::Version:
            printer.Out(std::u16string(kProgram) + u" " + TARVIK_VERSION_U16);
            return kExitSuccess;
        case Options::Action::UsageError:
            printer.UsageError(Say(surroundings.language, options.problem,
                                   {ShownName(options.argument), options.other}));
            return kExitUsage;
        case Options::Action::Bank:
            return RunBank(options, surroundings, printer);
        case Options::Action::Flash:
            return RunFlash(options, surroundings, printer);
        case Options::Action::Read:
            return RunRead(options, surroundings, printer);
        case Options::Action::Convert:
            break;
    }

    const Inputs inputs(options.files, surroundings.files);
    bool failed = false;
    bool warned = false;
    for (std::size_t index = 0; index < options.files.size(); ++index) {
        const std::u16string_view path = options.files[index];
        if (const std::u16string_view other = inputs.ReplacedBy(index); !other.empty()) {
            printer.Problem(
                ShownName(path),
                Say(surroundings.language, Message::InputWouldBeReplaced, {ShownName(other)}));
            failed = true;
            continue;
        }
        FileReport report(surroundings.language, surroundings.encoder);
        const ConversionContext context{surroundings.files, surroundings.encoder,
                                        WriteMode::Buffered, &report};
        const ConversionResult result = ConvertFile(path, context);
        if (!result.converted()) {
            printer.Failure(path, result.outcome, result.reason);
            failed = true;
            continue;
        }
        const std::size_t warnings = report.log().total();
        warned = warned || warnings > 0;
        if (options.verbosity != Verbosity::Quiet) printer.Warnings(path, report.log());
        if (options.verbosity == Verbosity::Quiet && options.strict && warnings > 0) {
            printer.Problem(ShownName(path),
                            Say(surroundings.language, Message::StrictCount, {warnings}));
        }
        if (options.verbosity == Verbosity::Verbose) {
            printer.Out(report.Summary(surroundings.language));
        }
    }
    return failed || (options.strict && warned) ? kExitFailure : kExitSuccess;
}

}  // namespace tarvik::cli
