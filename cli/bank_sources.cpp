#include "bank_sources.h"

#include <optional>
#include <string>

#include "bank_error_words.h"
#include "board_words.h"
#include "messages.h"

namespace tarvik::cli {

namespace {

bool Add(BankImage& image, const BankSource& source, const Surroundings& surroundings,
         Printer& printer) {
    const std::optional<BankError> error = image.Add(source, surroundings.files);
    if (!error) return true;
    printer.Problem(PlaceWords(PlaceOf(*error), ShownName),
                    BankErrorWords(*error, surroundings.language, ShownName));
    return false;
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
    for (std::size_t i = 0; i < options.files.size(); ++i) {
        const BankSource source{std::u16string(options.files[i]), options.slots[i],
                                options.froms[i]};
        if (!Add(image, source, surroundings, printer)) return false;
    }
    return true;
}

bool AddSource(BankImage& image, std::u16string_view file, const Surroundings& surroundings,
               Printer& printer) {
    return Add(image, {std::u16string(file), {}, {}}, surroundings, printer);
}

}  // namespace tarvik::cli
