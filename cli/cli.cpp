#include "cli.h"

#include "bank_command.h"
#include "convert_command.h"
#include "flash_command.h"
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
            // The problem names the argument it concerns, and a second value,
            // where its words take them.
            switch (ArityOf(options.problem)) {
                case 0:
                    printer.UsageError(Say(surroundings.language, options.problem));
                    break;
                case 1:
                    printer.UsageError(
                        Say(surroundings.language, options.problem, {ShownName(options.argument)}));
                    break;
                default:
                    printer.UsageError(Say(surroundings.language, options.problem,
                                           {ShownName(options.argument), options.other}));
                    break;
            }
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
    return RunConvert(options, surroundings, printer);
}

}  // namespace tarvik::cli
