/*
 * Formats every line tarvik-cli prints. Each problem, failure, warning and usage error starts with
 * kProgram and ": ", ends with a newline and goes to the console's error stream; only Out writes
 * to standard output. Paths pass through ShownName, and the wording comes from helpers given the
 * printer's language.
 */
#include "printer.h"

#include "bank_error_words.h"
#include "messages.h"
#include "outcome_words.h"
#include "report_lines.h"

namespace tarvik::cli {

std::u16string Place(std::u16string_view path, std::size_t line) {
    return PlaceWords({std::u16string(path), line}, ShownName);
}

void Printer::Problem(std::u16string_view place, std::u16string_view text) {
    console_.Error(std::u16string(kProgram) + u": " + ProblemLine(place, text) + u"\n");
}

void Printer::Problem(std::u16string_view text) {
    console_.Error(std::u16string(kProgram) + u": " + std::u16string(text) + u"\n");
}

void Printer::UsageError(std::u16string_view problem) {
    console_.Error(std::u16string(kProgram) + u": " + std::u16string(problem) + u"\n" +
                   UsageText(language_) + u"\n");
}

// The path is turned into its shown name here, so the Failure and Problem lines name a file the
// same way.
void Printer::Failure(std::u16string_view path, Outcome outcome, const Cause& cause) {
    Problem(ShownName(path), FailureWords(outcome, cause, language_));
}

void Printer::Warning(std::u16string_view place, std::u16string_view text) {
    console_.Error(std::u16string(kProgram) + u": " + WarningLine(place, text, language_) + u"\n");
}

// Each line of the log is prefixed on its own, so a log of several findings gives one "tarvik-cli:
// " line per finding.
void Printer::Warnings(std::u16string_view path, const FindingLog& log) {
    for (const std::u16string& line : WarningLines(path, log, language_, ShownName)) {
        console_.Error(std::u16string(kProgram) + u": " + line + u"\n");
    }
}

void Printer::Out(std::u16string_view text) {
    console_.Out(std::u16string(text) + u"\n");
}

}  // namespace tarvik::cli
