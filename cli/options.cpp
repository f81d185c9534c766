#include "options.h"

namespace tarvik::cli {

Options ReadOptions(const std::vector<std::u16string>& arguments) {
    Options options;
    bool optionsEnded = false;
    for (const std::u16string& argument : arguments) {
        if (optionsEnded || argument.size() < 2 || argument[0] != u'-') {
            options.files.push_back(argument);
        } else if (argument == u"--") {
            optionsEnded = true;
        } else if (argument == u"-v" || argument == u"--verbose") {
            options.verbosity = Verbosity::Verbose;
        } else if (argument == u"-q" || argument == u"--quiet") {
            options.verbosity = Verbosity::Quiet;
        } else if (argument == u"--strict") {
            options.strict = true;
        } else if (argument == u"--help") {
            options.action = Options::Action::Help;
            return options;
        } else if (argument == u"--version") {
            options.action = Options::Action::Version;
            return options;
        } else {
            options.action = Options::Action::UsageError;
            options.unknownOption = argument;
            return options;
        }
    }
    if (options.files.empty()) options.action = Options::Action::UsageError;
    return options;
}

}  // namespace tarvik::cli
