/*
 * Entry point of tarvik-cli. It reads the options, makes a Printer on the console in the
 * surroundings' language, and passes the chosen action to its command's Run function, whose return
 * value is the exit status. Help, version and usage errors are answered here directly. UsageWords
 * turns the option values gathered for a usage problem into message arguments.
 */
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
#include "simulate_command.h"
#include "version.h"

namespace tarvik::cli {

namespace {

// What is wrong with the command line, its values filled in: names from it
// shown escaped, lists of modes as the language lists.
std::u16string UsageWords(Language language, const Options& options) {
    std::vector<std::u16string> texts;
    // texts gets at most one string per value, so reserving that many means it never reallocates.
    // Each string keeps the address it had when its MessageArg was made from it.
    texts.reserve(options.values.size());
    std::vector<MessageArg> args;
    for (const UsageValue& value : options.values) {
        // A value is a name, shown escaped; a number, passed as it is; or a ModeList, joined into
        // one string as the language lists things.
        if (const auto* text = std::get_if<std::u16string_view>(&value)) {
            args.emplace_back(texts.emplace_back(ShownName(*text)));
        } else if (const auto* number = std::get_if<unsigned>(&value)) {
            args.emplace_back(*number);
        } else {
            args.emplace_back(
                texts.emplace_back(ListOf(language, std::get<ModeList>(value).options)));
        }
    }
    // At most three arguments reach Say, so any values past the third are dropped.
    switch (args.size()) {
        case 0:
            return Say(language, options.problem);
        case 1:
            return Say(language, options.problem, {args[0]});
        case 2:
            return Say(language, options.problem, {args[0], args[1]});
        default:
            return Say(language, options.problem, {args[0], args[1], args[2]});
    }
}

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
            printer.UsageError(UsageWords(surroundings.language, options));
            return kExitUsage;
        case Options::Action::Bank:
            return RunBank(options, surroundings, printer);
        case Options::Action::Flash:
            return RunFlash(options, surroundings, printer);
        case Options::Action::Read:
            return RunRead(options, surroundings, printer);
        case Options::Action::Install:
            return RunInstall(options, surroundings, printer);
        case Options::Action::Show:
            return RunShow(options, surroundings, printer);
        case Options::Action::List:
            return RunList(options, surroundings, printer);
        case Options::Action::Diff:
            return RunDiff(options, surroundings, printer);
        case Options::Action::Simulate:
            return RunSimulate(options, surroundings, printer);
        case Options::Action::Convert:
            // Convert breaks out of the switch so that the RunConvert call after it serves this
            // case and any action not listed.
            break;
    }
    return RunConvert(options, surroundings, printer);
}

}  // namespace tarvik::cli
