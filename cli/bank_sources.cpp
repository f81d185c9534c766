#include "bank_sources.h"

#include <optional>
#include <string>

#include "bank_error_words.h"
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

// "programs 0 to 2 are all zero bytes, ...", naming the FILE to give --from.
std::u16string ZeroProgramWords(const ZeroPadding& padding, Language language) {
    const unsigned last = padding.program - 1;
    const Message message = last == 0   ? Message::ZeroProgram
                            : last == 1 ? Message::ZeroTwoPrograms
                                        : Message::ZeroPrograms;
    return Say(language, message, {last, padding.program, ShownName(padding.place.file)});
}

}  // namespace

void WarnOfZeroPrograms(const BankImage& image, Printer& printer) {
    for (const ZeroPadding& padding : image.zeroPaddings()) {
        printer.Warning(PlaceWords(padding.place, ShownName),
                        ZeroProgramWords(padding, printer.language()));
    }
}

bool RefuseZeroPrograms(const BankImage& image, Printer& printer) {
    for (const ZeroPadding& padding : image.zeroPaddings()) {
        printer.Problem(PlaceWords(padding.place, ShownName),
                        ZeroProgramWords(padding, printer.language()));
    }
    return image.zeroPaddings().empty();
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
