#include "cli.h"

#include "bank_command.h"
#include "convert_command.h"
#include "diff_command.h"
#include "flash_command.h"
#include "list_command.h"
#include "messages.h"
#include "options.h"
#include "printer.h"
#include "show_command.h"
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
        case Options::Action::UsageError: {
            // The problem names the arguments it concerns where its words take them.
            const Language language = surroundings.language;
            const std::u16string first = ShownName(options.argument);
            const std::u16string second = ShownName(options.secondArgument);
            switch (ArityOf(options.problem)) {
                case 0:
                    printer.UsageError(Say(language, options.problem));
                    break;
                case 1:
                    printer.UsageError(Say(language, options.problem, {first}));
                    break;
                default:
                    printer.UsageError(Say(language, options.problem, {first, second}));
                    break;
            }
            return kExitUsage;
        }
        case Options::Action::Bank:
            return RunBank(options, surroundings, printer);
        case Options::Action::Flash:
            return RunFlash(options, surroundings, printer);
        case Options::Action::Read:
            return RunRead(options, surroundings, printer);
        case Options::Action::Show:
            return RunShow(options, surroundings, printer);
        case Options::Action::List:
            return RunList(options, surroundings, printer);
        case Options::Action::Diff:
            return RunDiff(options, surroundings, printer);
        case Options::Action::Convert:
            break;
    }
    return RunConvert(options, surroundings, printer);
}

}  // namespace tarvik::cli
