#include "cli.h"

namespace tarvik::cli {

namespace {

constexpr std::u16string_view kProgram = u"tarvik-cli";

constexpr std::u16string_view kUsage =
    u"usage: tarvik-cli [--help] [--version] [--] FILE...\n";

constexpr std::u16string_view kHelp =
    u"Converts FV-1 assembler output into C headers of PROGMEM arrays.\n"
    u"\n"
    u"Each FILE is converted in turn and the header is written beside it:\n"
    u"  NAME.hex (any letter case)  Intel HEX, 4-byte records  -> NAME.h\n"
    u"  any other file              UTF-16LE (or UTF-8 with BOM) C header -> NAME_c.h\n"
    u"The output is in the locale's character set with CR LF line ends.\n"
    u"\n"
    u"options:\n"
    u"  --help      show this help and exit\n"
    u"  --version   show the version and exit\n"
    u"  --          treat every following argument as a FILE\n"
    u"\n"
    u"Exit status: 0 when every FILE was converted, 1 when any failed, 2 for a usage error.\n";

// Prints each failure as "tarvik-cli: FILE: message (reason)" and remembers
// that one happened.
class FailurePrinter final : public FailureReporter {
public:
    explicit FailurePrinter(Console& console) : console_(console) {}

    void ReportFailure(Failure failure, std::u16string_view path,
                       std::u16string_view reason) override {
        failed_ = true;
        std::u16string line(kProgram);
        line += u": ";
        line += path;
        line += u": ";
        line += FailureText(failure);
        if (!reason.empty()) {
            line += u" (";
            line += reason;
            line += u")";
        }
        line += u"\n";
        console_.Error(line);
    }

    bool failed() const { return failed_; }

private:
    Console& console_;
    bool failed_ = false;
};

}  // namespace

int Run(const std::vector<std::u16string>& arguments, Console& console, FileSystem& files,
        NarrowEncoder& encoder) {
    std::vector<std::u16string_view> paths;
    bool optionsEnded = false;
    for (const std::u16string& argument : arguments) {
        if (optionsEnded || argument.size() < 2 || argument[0] != u'-') {
            paths.push_back(argument);
        } else if (argument == u"--") {
            optionsEnded = true;
        } else if (argument == u"--help") {
            console.Out(std::u16string(kUsage) + u"\n" + std::u16string(kHelp));
            return kExitSuccess;
        } else if (argument == u"--version") {
            console.Out(std::u16string(kProgram) + u" " + TARVIK_VERSION_U16 + u"\n");
            return kExitSuccess;
        } else {
            console.Error(std::u16string(kProgram) + u": unknown option '" + argument + u"'\n" +
                          std::u16string(kUsage));
            return kExitUsage;
        }
    }
    if (paths.empty()) {
        console.Error(std::u16string(kProgram) + u": no FILE given\n" + std::u16string(kUsage));
        return kExitUsage;
    }

    FailurePrinter printer(console);
    const ConversionContext context{files, encoder, printer};
    for (const std::u16string_view path : paths) {
        try {
            ConvertFile(path, context);
        } catch (const FileError& error) {
            printer.ReportFailure(error.failure(), path, error.reason());
        }
    }
    return printer.failed() ? kExitFailure : kExitSuccess;
}

}  // namespace tarvik::cli
