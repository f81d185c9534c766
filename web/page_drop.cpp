#include "page_drop.h"

#include <cerrno>
#include <functional>
#include <memory>
#include <new>

#include "bank_error_words.h"
#include "bank_header.h"
#include "bank_image.h"
#include "bank_inspection.h"
#include "board_words.h"
#include "convert_file.h"
#include "crc32.h"
#include "file_report.h"
#include "flash_plan.h"
#include "memory_files.h"
#include "message_format.h"
#include "outcome_words.h"
#include "program_listing.h"
#include "report_lines.h"
#include "shown_text.h"

namespace tarvik::web {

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

BankSource SourceOf(const DroppedFile& file) {
    return {file.name, file.slot, file.from, file.dialect};
}

namespace {

// The words for a failure that the core did not foresee (memory ran out,
// or anything else thrown): the file named, nothing thrown past the page's
// boundary.
PageNote UnforeseenNote(std::u16string_view name, const Cause& cause, Language language) {
    return {true, ProblemLine(Shown(name), FailureWords(Outcome::ReadFailed, cause, language))};
}

// Runs make(); the cause of whatever it throws, or nothing.
template <class Make>
std::optional<Cause> Thrown(Make make) {
    try {
        make();
        return std::nullopt;
    } catch (const std::bad_alloc&) {
        return Cause::OfSystem(ENOMEM);
    } catch (...) {
        return Cause::Of(Cause::Code::None);
    }
}

// Runs make(); whatever it throws becomes a failure note naming the file.
template <class Make>
std::optional<PageNote> Guarded(std::u16string_view name, Language language, Make make) {
    if (const std::optional<Cause> cause = Thrown(make)) {
        return UnforeseenNote(name, *cause, language);
    }
    return std::nullopt;
}

// The table of an image's programs, each with the files it came from.
std::vector<ProgramRow> RowsOf(const BankImage& image, Language language) {
    std::array<std::u16string, kProgramsPerBank> sources;
    for (std::size_t program = 0; program < kProgramsPerBank; ++program) {
        for (const std::u16string_view source : image.SourcesOf(program)) {
            AppendToList(sources[program], Shown(source), language);
        }
    }
    return ProgramRows(image.bytes(), image.fill(), sources, language);
}

// One file, as the window converts it, with the shared words for a failure
// and its warnings.
PageEntry ConvertAlone(const DroppedFile& file, NarrowEncoder& encoder, Language language) {
    PageEntry entry{file.name, {}, {}, {}};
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
    for (std::u16string& line :
         WarningLines(file.name, report.findings(), language, Shown, FrontEnd::Page)) {
        entry.notes.push_back({false, std::move(line)});
    }
    // Its programs, when it makes a bank alone with its placement.
    const auto image = std::make_unique<BankImage>();
    if (!image->Add(SourceOf(file), files)) {
        entry.programs = RowsOf(*image, language);
        entry.bank = image->bytes();
    }
    return entry;
}

// The problem that stops the drop's bank, as notes (an FV-1 source's: each
// of its errors and warnings); none when it is read.
std::vector<PageNote> ReadingNotes(const DropBank& bank, Language language) {
    if (bank.thrown) return {UnforeseenNote(bank.thrown->file, bank.thrown->cause, language)};
    std::vector<PageNote> notes;
    if (!bank.error) return notes;
    for (std::u16string& line : BankErrorLines(*bank.error, language, Shown, FrontEnd::Page)) {
        notes.push_back({true, std::move(line)});
    }
    return notes;
}

// The files together, as tarvik-cli --bank bank.h --bin bank.bin makes one
// bank of them (the drop's bank, read once): its header and its listing (as
// tarvik-cli --list prints it, in the outputs' character set), or the words
// for the first problem with a file. Outputs are downloads that replace no
// file, so a dropped bank.bin is an input like any other.
PageEntry MakeBank(const std::vector<DroppedFile>& dropped, const DropBank& bank,
                   NarrowEncoder& encoder, const DropSettings& settings) {
    const Language language = settings.language;
    PageEntry entry;
    for (const DroppedFile& file : dropped) AppendToList(entry.source, file.name, language);
    entry.notes = ReadingNotes(bank, language);
    if (!entry.notes.empty()) return entry;
    const BankImage& image = *bank.image;
    for (std::u16string& line : SourceWarningLines(image, language, Shown)) {
        entry.notes.push_back({false, std::move(line)});
    }
    for (const MissingEndRecord& missing : image.missingEnds()) {
        entry.notes.push_back({false, WarningLine(PlaceWords(missing.place, Shown),
                                                  MissingEndWords(missing, language), language)});
    }
    std::string header;
    encoder.Encode(BankHeader(image), header);
    entry.outputs.push_back({settings.bankName + u".h", std::move(header)});
    entry.outputs.push_back(
        {settings.bankName + u".bin", std::string(image.bytes().begin(), image.bytes().end())});
    std::string listing;
    encoder.Encode(listing::BankListing(image, Shown), listing);
    entry.outputs.push_back({settings.bankName + u".asm", std::move(listing)});
    entry.programs = RowsOf(image, language);
    entry.bank = image.bytes();
    return entry;
}

}  // namespace

std::optional<std::u16string> Unforeseen(std::u16string_view name, Language language,
                                         const std::function<void()>& run) {
    if (std::optional<PageNote> note = Guarded(name, language, run)) return std::move(note->text);
    return std::nullopt;
}

DropBank ReadDropBank(const std::vector<DroppedFile>& dropped) {
    DropBank bank;
    MemoryFileSystem files;
    for (const DroppedFile& file : dropped) PutDropped(files, file);
    bank.image = std::make_unique<BankImage>();
    // The files of a drop are read together, as those of one call: FV-1
    // sources take the slots the others leave.
    std::vector<BankSource> sources;
    std::u16string names;
    for (const DroppedFile& file : dropped) {
        sources.push_back(SourceOf(file));
        AppendToList(names, file.name, Language::English);
    }
    if (const std::optional<Cause> cause =
            Thrown([&] { bank.error = bank.image->Add(sources, files); })) {
        bank.thrown = DropBank::Thrown{names, *cause};
    }
    bank.plan = PlanFlash(*bank.image);
    return bank;
}

std::vector<std::u16string> RefusalLines(const DropBank& bank, Language language) {
    std::vector<std::u16string> lines;
    for (PageNote& note : ReadingNotes(bank, language)) lines.push_back(std::move(note.text));
    if (!lines.empty()) return lines;
    // As tarvik-cli says them (in the page's advice): zero programs first,
    // and alone.
    for (const ZeroPadding& padding : bank.plan.zeroPaddings) {
        lines.push_back(ProblemLine(PlaceWords(padding.place, Shown),
                                    ZeroPaddingWords(padding, language, Shown, FrontEnd::Page)));
    }
    if (!lines.empty()) return lines;
    // A HEX file cut short would put its first instructions on the chip only.
    for (const MissingEndRecord& missing : bank.plan.missingEnds) {
        lines.push_back(ProblemLine(PlaceWords(missing.place, Shown),
                                    MissingEndRefusalWords(missing, language)));
    }
    return lines;
}

std::vector<PageEntry> ConvertDrop(const std::vector<DroppedFile>& files,
                                   const DropSettings& settings, const DropBank& bank) {
    const std::unique_ptr<NarrowEncoder> encoder = MakeCharsetEncoder(settings.charset);
    std::vector<PageEntry> entries;
    if (settings.bank) {
        if (files.empty()) return entries;
        PageEntry entry;
        if (auto failed = Guarded(settings.bankName + u".h", settings.language,
                                  [&] { entry = MakeBank(files, bank, *encoder, settings); })) {
            entry = {{}, {}, {std::move(*failed)}, {}};
            for (const DroppedFile& file : files) {
                AppendToList(entry.source, file.name, settings.language);
            }
        }
        entries.push_back(std::move(entry));
        return entries;
    }
    for (const DroppedFile& file : files) {
        PageEntry entry;
        if (auto failed = Guarded(file.name, settings.language, [&] {
                entry = ConvertAlone(file, *encoder, settings.language);
            })) {
            entry = {file.name, {}, {std::move(*failed)}, {}};
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<ProgramRow> ProgramRows(const BankBytes& bytes, const InstructionWord& fill,
                                    const std::array<std::u16string, kProgramsPerBank>& sources,
                                    Language language) {
    std::vector<ProgramRow> rows;
    for (std::size_t program = 0; program < kProgramsPerBank; ++program) {
        const ProgramSummary summary = SummarizeProgram(bytes, program, fill);
        const std::string crc = Crc32Text(summary.crc32);
        rows.push_back({program, ProgramStateWords(summary, language),
                        std::u16string(crc.begin(), crc.end()), sources[program]});
    }
    return rows;
}

}  // namespace tarvik::web
