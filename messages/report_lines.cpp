/*
 * Builds the printed lines for problems and warnings: "PLACE: text" for problems and "PLACE:
 * warning: text" with the label in the chosen language. A bank that failed to assemble gives one
 * line per assembler diagnostic under its file's shown name, while any other bank error gives a
 * single line at its own place. Names pass through the caller's showName, so each front end
 * chooses how a path is shown.
 */
#include "report_lines.h"

#include <variant>

#include "assembly_words.h"
#include "message_format.h"
#include "warning_words.h"

namespace tarvik {

namespace {

// The word between "FILE:LINE: " and a warning.
constexpr Wording kWarningLabel{u"warning", u"警告"};

}  // namespace

std::u16string ProblemLine(std::u16string_view place, std::u16string_view text) {
    return std::u16string(place) + u": " + std::u16string(text);
}

std::u16string WarningLine(std::u16string_view place, std::u16string_view text, Language language) {
    // The label sits between the place and the text, so a warning line is a problem line with
    // "warning: " or "警告: " in front of its text.
    return ProblemLine(place,
                       std::u16string(kWarningLabel.In(language)) + u": " + std::u16string(text));
}

std::vector<std::u16string> BankErrorLines(const BankError& error, Language language,
                                           const NameShower& showName, FrontEnd front) {
    // Source that did not assemble is reported through its own diagnostics, each with its own
    // position, rather than as one bank error; an empty diagnostics list gives no lines.
    if (const auto* source = std::get_if<bank_error::NotAssembled>(&error)) {
        std::vector<std::u16string> lines;
        const std::u16string file = showName(source->place.file);
        for (const assembling::Diagnostic& diagnostic : source->diagnostics) {
            lines.push_back(DiagnosticLine(file, diagnostic, language));
        }
        return lines;
    }
    // Every other kind of bank error becomes exactly one line.
    return {ProblemLine(PlaceWords(PlaceOf(error), showName),
                        BankErrorWords(error, language, showName, front))};
}

std::vector<std::u16string> SourceWarningLines(const BankImage& image, Language language,
                                               const NameShower& showName) {
    std::vector<std::u16string> lines;
    for (const BankImage::SourceWarnings& source : image.sourceWarnings()) {
        // Warnings of sources that did assemble are listed source by source, in the order
        // sourceWarnings gives them.
        const std::u16string file = showName(source.path);
        for (const assembling::Diagnostic& diagnostic : source.diagnostics) {
            lines.push_back(DiagnosticLine(file, diagnostic, language));
        }
    }
    return lines;
}

std::vector<std::u16string> WarningLines(std::u16string_view file, const FindingLog& log,
                                         Language language, const NameShower& showName,
                                         FrontEnd front) {
    std::vector<std::u16string> lines;
    for (const Warning& warning : WarningsIn(log, language, front)) {
        // Each warning is placed at its own line within file, as the log recorded it.
        lines.push_back(WarningLine(PlaceWords({std::u16string(file), warning.line}, showName),
                                    warning.text, language));
    }
    return lines;
}

}  // namespace tarvik
