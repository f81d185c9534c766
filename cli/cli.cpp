#include "cli.h"

#include "diagnostics.h"

namespace tarvik::cli {

namespace {

constexpr std::u16string_view kProgram = u"tarvik-cli";

constexpr std::u16string_view kUsage =
    u"usage: tarvik-cli [-v | -q] [--strict] [--help] [--version] [--] FILE...\n";

constexpr std::u16string_view kHelp =
    u"Converts FV-1 assembler output into C headers of PROGMEM arrays.\n"
    u"\n"
    u"Each FILE is converted in turn and the header is written beside it:\n"
    u"  NAME.hex (any letter case)  Intel HEX, 4-byte records  -> NAME.h\n"
    u"  any other file              UTF-16LE (or UTF-8 with BOM) C header -> NAME_c.h\n"
    u"The output is in the locale's character set with CR LF line ends.\n"
    u"\n"
    u"After each FILE, warnings on standard error name what was probably not meant,\n"
    u"as \"tarvik-cli: FILE:LINE: warning: ...\": records that were skipped (other\n"
    u"byte counts, blanks around them, start addresses, UTF-16 text, CR line ends),\n"
    u"converted records that are damaged or out of address order, a header read as\n"
    u"UTF-16LE that looks like single-byte text, and written lines that end in a\n"
    u"double-byte character whose last byte is a backslash. Each kind is shown at\n"
    u"most 3 times per file, then counted in one line. A file that converts cleanly\n"
    u"prints nothing. The output file is the same with every option.\n"
    u"\n"
    u"options:\n"
    u"  -v, --verbose  also print \"FILE -> OUTPUT: N arrays, M rows\" (HEX) or\n"
    u"                 \"FILE -> OUTPUT: N declarations, M lines\" (header) on standard\n"
    u"                 output for every FILE converted\n"
    u"  -q, --quiet    print failures only, no warnings; of -v and -q the last counts\n"
    u"  --strict       count warnings as failures in the exit status; with -q, print\n"
    u"                 one line for every FILE that has warnings\n"
    u"  --help         show this help and exit\n"
    u"  --version      show the version and exit\n"
    u"  --             treat every following argument as a FILE\n"
    u"\n"
    u"Exit status: 0 when every FILE was converted, 1 when any failed (or, with\n"
    u"--strict, had warnings), 2 for a usage error.\n";

enum class Verbosity { Quiet, Normal, Verbose };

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

// "tarvik-cli: FILE:LINE: warning: text", or "FILE: warning" for the file as a
// whole.
void PrintWarnings(Console& console, std::u16string_view path, const WarningLog& log) {
    for (const Warning& warning : log.Warnings()) {
        std::u16string line(kProgram);
        line += u": ";
        line += path;
        if (warning.line != 0) {
            line += u':';
            line += Decimal(warning.line);
        }
        line += u": warning: ";
        line += warning.text;
        line += u"\n";
        console.Error(line);
    }
}

}  // namespace

int Run(const std::vector<std::u16string>& arguments, Console& console, FileSystem& files,
        NarrowEncoder& encoder) {
    std::vector<std::u16string_view> paths;
    Verbosity verbosity = Verbosity::Normal;
    bool strict = false;
    bool optionsEnded = false;
    for (const std::u16string& argument : arguments) {
        if (optionsEnded || argument.size() < 2 || argument[0] != u'-') {
            paths.push_back(argument);
        } else if (argument == u"--") {
            optionsEnded = true;
        } else if (argument == u"-v" || argument == u"--verbose") {
            verbosity = Verbosity::Verbose;
        } else if (argument == u"-q" || argument == u"--quiet") {
            verbosity = Verbosity::Quiet;
        } else if (argument == u"--strict") {
            strict = true;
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
    const LeadBytes leads = NativeLeadBytes();
    bool warned = false;
    for (const std::u16string_view path : paths) {
        FileDiagnostics diagnostics(leads, verbosity == Verbosity::Verbose);
        ConversionContext context{files, encoder, printer};
        context.observer = &diagnostics;
        try {
            ConvertFile(path, context);
        } catch (const FileError& error) {
            printer.ReportFailure(error.failure(), path, error.reason());
        }
        if (!diagnostics.finished()) continue;  // its failure has been printed
        const std::size_t warnings = diagnostics.log().total();
        warned = warned || warnings > 0;
        if (verbosity != Verbosity::Quiet) PrintWarnings(console, path, diagnostics.log());
        if (verbosity == Verbosity::Quiet && strict && warnings > 0) {
            console.Error(std::u16string(kProgram) + u": " + std::u16string(path) + u": " +
                          Counted(warnings, u"warning", u"warnings") +
                          u" (a failure with --strict)\n");
        }
        if (verbosity == Verbosity::Verbose) console.Out(diagnostics.Summary() + u"\n");
    }
    return printer.failed() || (strict && warned) ? kExitFailure : kExitSuccess;
}

}  // namespace tarvik::cli
