#include "page_drop.h"

#include "bank_error_words.h"
#include "bank_image.h"
#include "convert_file.h"
#include "file_report.h"
#include "memory_files.h"
#include "outcome_words.h"
#include "program_listing.h"
#include "report_lines.h"
#include "shown_text.h"

namespace tarvik::web {

namespace {

// A name as the page's notes show it: as the browser gave it, escaped.
std::u16string Shown(std::u16string_view name) {
    return Escaped(name);
}

void PutDropped(MemoryFileSystem& files, const DroppedFile& file) {
    if (file.bytes) {
        files.Put(file.name, *file.bytes);
    } else {
        files.PutUnreadable(file.name, file.reason);
    }
}

// One file, as the window converts it, with the shared words for a failure
// and its warnings.
PageEntry ConvertAlone(const DroppedFile& file, NarrowEncoder& encoder, Language language) {
    PageEntry entry{file.name, {}, {}};
    MemoryFileSystem files;
    PutDropped(files, file);
    FileReport report(encoder);
    const ConversionContext context{files, encoder, WriteMode::Buffered, &report};
    const ConversionResult result = ConvertFile(file.name, context);
    if (!result.converted()) {
        entry.notes.push_back(
            {true,
             ProblemLine(Shown(file.name), FailureWords(result.outcome, result.cause, language))});
        return entry;
    }
    const std::u16string output = OutputPath(file.name);
    entry.outputs.push_back({output, *files.Find(output)});
    for (std::u16string& line : WarningLines(file.name, report.findings(), language, Shown)) {
        entry.notes.push_back({false, std::move(line)});
    }
    return entry;
}

// The files together, as tarvik-cli --bank bank.h --bin bank.bin makes one
// bank of them: the core's bank, its header and its listing (as tarvik-cli
// --list prints it, in the outputs' character set), or the words for the first
// problem with a file. Outputs are downloads that replace no file, so a
// dropped bank.bin is an input like any other.
PageEntry MakeBank(const std::vector<DroppedFile>& dropped, NarrowEncoder& encoder,
                   Language language) {
    PageEntry entry;
    MemoryFileSystem files;
    for (const DroppedFile& file : dropped) {
        if (!entry.source.empty()) entry.source += u", ";
        entry.source += file.name;
        PutDropped(files, file);
    }
    BankImage image;
    for (const DroppedFile& file : dropped) {
        if (const std::optional<BankError> error = image.Add({file.name, std::nullopt}, files)) {
            entry.notes.push_back({true, ProblemLine(PlaceWords(PlaceOf(*error), Shown),
                                                     BankErrorWords(*error, language, Shown))});
            return entry;
        }
    }
    std::string header;
    encoder.Encode(BankHeader(image), header);
    entry.outputs.push_back({std::u16string(kBankHeaderName), std::move(header)});
    entry.outputs.push_back(
        {std::u16string(kBankImageName), std::string(image.bytes().begin(), image.bytes().end())});
    std::string listing;
    encoder.Encode(listing::BankListing(image, Shown), listing);
    entry.outputs.push_back({std::u16string(kBankListingName), std::move(listing)});
    return entry;
}

}  // namespace

std::vector<PageEntry> ConvertDrop(const std::vector<DroppedFile>& files,
                                   const DropSettings& settings) {
    const std::unique_ptr<NarrowEncoder> encoder = MakeCharsetEncoder(settings.charset);
    std::vector<PageEntry> entries;
    if (settings.bank) {
        if (!files.empty()) entries.push_back(MakeBank(files, *encoder, settings.language));
        return entries;
    }
    for (const DroppedFile& file : files) {
        entries.push_back(ConvertAlone(file, *encoder, settings.language));
    }
    return entries;
}

}  // namespace tarvik::web
