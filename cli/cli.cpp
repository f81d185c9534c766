#include "cli.h"

#include "bank_command.h"
#include "convert_command.h"
#include "messages.h"
#include "options.h"
#include "printer.h"
#include "version.h"

namespace tarvik::cli {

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
            // The problem names the argument it concerns where its words take it.
            printer.UsageError(
                ArityOf(options.problem) == 0
                    ? Say(surroundings.language, options.problem)
                    : Say(surroundings.language, options.problem, {ShownName(options.argument)}));
            return kExitUsage;
        case Options::Action::Bank:
            return RunBank(options, surroundings, printer);
        case Options::Action::Convert:
            break;
    }
    return RunConvert(options, surroundings, printer);
}

}  // namespace tarvik::cli
