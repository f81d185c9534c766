#include "list_command.h"

#include <memory>
#include <string>

#include "bank_image.h"
#include "bank_sources.h"
#include "program_listing.h"

namespace tarvik::cli {

int RunList(const Options& options, const Surroundings& surroundings, Printer& printer) {
    const auto image = std::make_unique<BankImage>(options.fill);
    if (!AddSources(*image, options, surroundings, printer)) return kExitFailure;
    std::u16string listing = listing::BankListing(*image, ShownName);
    // Printer.Out ends its text with a line end.
    if (!listing.empty() && listing.back() == u'\n') listing.pop_back();
    if (!listing.empty()) printer.Out(listing);
    return kExitSuccess;
}

}  // namespace tarvik::cli
