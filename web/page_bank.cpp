/*
 * Builds the workbench's bank view from the dropped placements and compares a chip read with it.
 * MakeBankView loads every placement into an in-memory file system and adds them one by one to a
 * single BankImage. For each placement it records either a failure text or, from ReadAlone, the
 * slots and warnings that placement gives alone. It then links slots to placements, summarizes
 * each program of the finished bytes and makes the downloads. CompareChip reads those slots and
 * their placement lists to word each chip program against the bank, and to find which file holds a
 * program the chip has in another slot.
 */
#include "page_bank.h"

#include <memory>

#include "bank_error_words.h"
#include "bank_header.h"
#include "bank_hex.h"
#include "bank_image.h"
#include "board_words.h"
#include "crc32.h"
#include "page_words.h"
#include "program_listing.h"
#include "report_lines.h"

namespace tarvik::web {

namespace {

// Widens each char of Crc32Text to one UTF-16 unit.
std::u16string CrcText(std::uint32_t crc) {
    const std::string text = Crc32Text(crc);
    return {text.begin(), text.end()};
}

// What one placement gives, read alone: its slots and its warnings. Data
// that goes in beside the others goes in alone too, so this is what it gave.
void ReadAlone(const BankSource& source, MemoryFileSystem& files, Language language,
               PlacementView& view) {
    // A fresh image, so only this source's data and warnings show; if adding it alone fails, the
    // placement gets neither slots nor warnings.
    const auto alone = std::make_unique<BankImage>();
    if (alone->Add(source, files)) return;
    // A slot counts as this placement's when the lone image lists any source for it.
    for (std::size_t program = 0; program < kProgramsPerBank; ++program) {
        if (!alone->SourcesOf(program).empty()) view.slots.push_back(program);
    }
    for (const ZeroPadding& padding : alone->zeroPaddings()) {
        view.warnings.push_back(
            ProblemLine(PlaceWords(padding.place, Shown),
                        ZeroPaddingWords(padding, language, Shown, FrontEnd::Page)));
    }
    for (const MissingEndRecord& missing : alone->missingEnds()) {
        view.warnings.push_back(
            ProblemLine(PlaceWords(missing.place, Shown), MissingEndWords(missing, language)));
    }
    for (std::u16string& line : SourceWarningLines(*alone, language, Shown)) {
        view.warnings.push_back(std::move(line));
    }
}

void MakeOutputs(const BankImage& image, const DropSettings& settings, BankView& view) {
    // The header and the listing both go through this encoder, in the character set the settings
    // name.
    const std::unique_ptr<NarrowEncoder> encoder = MakeCharsetEncoder(settings.charset);
    std::string header;
    encoder->Encode(BankHeader(image), header);
    view.outputs.push_back({settings.bankName + u".h", std::move(header)});
    view.outputs.push_back(
        {settings.bankName + u".bin", std::string(image.bytes().begin(), image.bytes().end())});
    view.outputs.push_back({settings.bankName + u".hex", BankHex(image.bytes())});
    // The listing is kept in UTF-16 for the page and also encoded for the .asm download; the
    // outputs come in the order .h, .bin, .hex, .asm.
    view.listing = listing::BankListing(image, Shown);
    std::string listing;
    encoder->Encode(view.listing, listing);
    view.outputs.push_back({settings.bankName + u".asm", std::move(listing)});
}

}  // namespace

BankView MakeBankView(const std::vector<DroppedFile>& placements, const DropSettings& settings) {
    const Language language = settings.language;
    BankView view;
    // Sized up front so that view.placements[i] matches placements[i], even though the two passes
    // add the placements out of order.
    view.placements.resize(placements.size());
    MemoryFileSystem files;
    for (const DroppedFile& placement : placements) PutDropped(files, placement);
    const auto image = std::make_unique<BankImage>();
    // As one call of tarvik-cli --bank: an FV-1 source without a slot takes
    // the lowest one free once every other file is in place.
    const auto waits = [](const BankSource& source) {
        // Only an assembler source with neither --slot nor --from waits.
        return !source.slot && !source.from && SourceKindOf(source.path) == SourceKind::Assembler;
    };
    // The first pass adds every placement that does not wait and the second adds those that do, so
    // FreeSlot sees every fixed slot already taken. For placements A.asm with no slot and B.hex
    // with slot 0, B goes in first, and A then takes the slot FreeSlot gives.
    for (const bool waiting : {false, true}) {
        for (std::size_t i = 0; i < placements.size(); ++i) {
            BankSource source = SourceOf(placements[i]);
            if (waits(source) != waiting) continue;
            PlacementView& placed = view.placements[i];
            // A source that waits takes the lowest free slot, as --slot.
            if (waiting) source.slot = image->FreeSlot();
            std::optional<BankError> error;
            // Whatever the adding or ReadAlone throws becomes this placement's failure, naming its
            // file, and the remaining placements still go in.
            placed.failure = Unforeseen(source.path, language, [&] {
                error = image->Add(source, files);
                // ReadAlone runs only after the shared image has taken the source without error.
                if (!error) ReadAlone(source, files, language, placed);
            });
            if (error) {
                // An FV-1 source's problem is every error of it, a line each.
                std::u16string lines;
                for (const std::u16string& line :
                     BankErrorLines(*error, language, Shown, FrontEnd::Page)) {
                    if (!lines.empty()) lines += u'\n';
                    lines += line;
                }
                // An error from Add becomes the failure, its lines joined by newlines with none
                // after the last.
                placed.failure = std::move(lines);
            }
            // A failed placement gives no slots, even those ReadAlone listed before something was
            // thrown; its warnings stay.
            if (placed.failure) placed.slots.clear();
        }
    }
    // Each slot lists the placements that gave it data in placement order, so front() is the first
    // of them.
    for (std::size_t i = 0; i < view.placements.size(); ++i) {
        for (const std::size_t slot : view.placements[i].slots)
            view.slots[slot].placements.push_back(i);
    }
    view.bytes = image->bytes();
    for (std::size_t program = 0; program < kProgramsPerBank; ++program) {
        SlotView& slot = view.slots[program];
        // Summarized with the image's fill; CompareChip summarizes the chip with kNoOperation
        // instead.
        slot.summary = SummarizeProgram(view.bytes, program, image->fill());
        slot.holds = ProgramStateWords(slot.summary, language);
        slot.crc32 = CrcText(slot.summary.crc32);
        slot.name = image->NameOf(program);
    }
    // A throw while making the downloads leaves the view with no outputs rather than some of them;
    // the slots filled above stay as they are.
    if (auto failed = Unforeseen(settings.bankName + u".h", language,
                                 [&] { MakeOutputs(*image, settings, view); })) {
        view.outputs.clear();
    }
    return view;
}

std::array<ChipSlot, kProgramsPerBank> CompareChip(const BankBytes& chip, const BankView& bank,
                                                   const std::vector<DroppedFile>& placements,
                                                   Language language) {
    std::array<ChipSlot, kProgramsPerBank> slots;
    for (std::size_t program = 0; program < kProgramsPerBank; ++program) {
        ChipSlot& slot = slots[program];
        // The chip's program is summarized with kNoOperation as fill, while the bank's slots were
        // summarized with the image's fill.
        const ProgramSummary summary = SummarizeProgram(chip, program, kNoOperation);
        slot.state = summary.state;
        slot.holds = ProgramStateWords(summary, language);
        slot.crc32 = CrcText(summary.crc32);
        const std::vector<std::size_t>& given = bank.slots[program].placements;
        // A slot that no placement gave data to is not compared: same stays empty and the words
        // say it is not in the drop.
        if (given.empty()) {
            slot.comparison = PageWords(PageWord::NotInDrop, language);
        } else {
            const std::optional<ProgramDifference> difference =
                CompareProgram(chip, bank.bytes, program);
            slot.same = !difference;
            // same is true only when CompareProgram finds no difference; the words name the chip
            // and the slot's first placement.
            slot.comparison = DifferenceWords(difference, PageWords(PageWord::ChipName, language),
                                              Shown(placements[given.front()].name), language);
        }
        // Which dropped file holds the chip's program, where the slot does not.
        if (summary.state != ProgramSummary::State::Instructions || slot.same == true) continue;
        // The search runs only for a chip slot that holds instructions and is either not in the
        // drop or differs, since same == true is false for an empty optional. It takes the first
        // bank slot, in order, that has placements and the chip's CRC-32. For example, a chip slot
        // 2 whose program was dropped into slot 5 gets a programOf that names slot 5's first file.
        for (std::size_t other = 0; other < kProgramsPerBank; ++other) {
            const SlotView& candidate = bank.slots[other];
            if (candidate.placements.empty() || candidate.summary.crc32 != summary.crc32) continue;
            slot.programOf = PageWords(PageWord::ProgramOf, language,
                                       Shown(placements[candidate.placements.front()].name));
            break;
        }
    }
    return slots;
}

}  // namespace tarvik::web
