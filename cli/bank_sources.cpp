/*
 * Turns the command line's FILEs into BankSource entries and hands them to BankImage::Add in one
 * call. AddSources gives each FILE its --slot and --from, while AddSource gives a single FILE
 * neither. The shared Add prints every line of a BankError as a problem and returns false; on
 * success it prints the sources' warnings unless -q is set. The two Warn functions print the
 * image's zero-padding and missing-end records, each at its own place.
 */
#include "bank_sources.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bank_error_words.h"
#include "board_words.h"
#include "messages.h"
#include "report_lines.h"

namespace tarvik::cli {

namespace {

bool Add(BankImage& image, std::span<const BankSource> sources, const Options& options,
         const Surroundings& surroundings, Printer& printer) {
    const std::optional<BankError> error = image.Add(sources, surroundings.files);
    if (error) {
        for (const std::u16string& line : BankErrorLines(*error, surroundings.language, ShownName)) {
            printer.Problem(line);
        }
        return false;
    }
    // Source warnings are printed only after every source was added without error.
    if (options.verbosity != Verbosity::Quiet) {
        for (const std::u16string& line :
             SourceWarningLines(image, surroundings.language, ShownName)) {
            printer.Problem(line);
        }
    }
    return true;
}

}  // namespace

void WarnOfZeroPrograms(const BankImage& image, Printer& printer) {
    for (const ZeroPadding& padding : image.zeroPaddings()) {
        printer.Warning(PlaceWords(padding.place, ShownName),
                        ZeroPaddingWords(padding, printer.language(), ShownName));
    }
}

void WarnOfMissingEnds(const BankImage& image, Printer& printer) {
    for (const MissingEndRecord& missing : image.missingEnds()) {
        printer.Warning(PlaceWords(missing.place, ShownName),
                        MissingEndWords(missing, printer.language()));
    }
}

bool AddSources(BankImage& image, const Options& options, const Surroundings& surroundings,
                Printer& printer) {
    std::vector<BankSource> sources;
    // slots and froms are indexed alongside files, so each must hold at least as many entries as
    // files.
    for (std::size_t i = 0; i < options.files.size(); ++i) {
        sources.push_back({std::u16string(options.files[i]), options.slots[i], options.froms[i],
                           options.dialect});
    }
    return Add(image, sources, options, surroundings, printer);
}

bool AddSource(BankImage& image, std::u16string_view file, const Options& options,
               const Surroundings& surroundings, Printer& printer) {
    // slot and from are value-initialised, so the file is taken whole at its own position.
    const BankSource source{std::u16string(file), {}, {}, options.dialect};
    return Add(image, std::span<const BankSource>(&source, 1), options, surroundings, printer);
}

}  // namespace tarvik::cli
