/*
 * Lists the bank the FILEs make. AddSources fills a BankImage that begins as the fill word, both
 * warnings run, and BankListing gives the text. When the listing is empty, a note naming the fill
 * word is printed instead; either way, the exit status is success once the sources were read.
 */
#include "list_command.h"

#include <memory>
#include <string>

#include "bank_image.h"
#include "bank_sources.h"
#include "header_format.h"
#include "messages.h"
#include "program_listing.h"

namespace tarvik::cli {

int RunList(const Options& options, const Surroundings& surroundings, Printer& printer) {
    const auto image = std::make_unique<BankImage>(options.fill);
    if (!AddSources(*image, options, surroundings, printer)) return kExitFailure;
    WarnOfZeroPrograms(*image, printer);
    WarnOfMissingEnds(*image, printer);
    std::u16string listing = listing::BankListing(*image, ShownName);
    if (listing.empty()) {
        printer.Problem(
            Say(printer.language(), Message::ListNothing, {header_format::Word(image->fill())}));
        return kExitSuccess;
    }
    // Printer.Out ends its text with a line end.
    if (listing.back() == u'\n') listing.pop_back();
    printer.Out(listing);
    return kExitSuccess;
}

}  // namespace tarvik::cli
