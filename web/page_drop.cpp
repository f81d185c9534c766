#include "page_drop.h"

#include <algorithm>

#include "bank_error_words.h"
#include "bank_image.h"
#include "console.h"
#include "convert_file.h"
#include "file_report.h"
#include "memory_files.h"
#include "messages.h"
#include "printer.h"

namespace tarvik::web {

namespace {

// Keeps the lines tarvik-cli's printer makes as the page's notes, each
// without the program's name in front; what it says on standard error is a
// failure or a warning, as the caller knows.
class NoteConsole final : public cli::Console {
public:
    NoteConsole(std::vector<PageNote>& notes, bool errorsAreFailures)
        : notes_(notes), errorsAreFailures_(errorsAreFailures) {}
    void Out(std::u16string_view text) override { Keep(text, false); }
    void Error(std::u16string_view text) override { Keep(text, errorsAreFailures_); }

private:
    void Keep(std::u16string_view text, bool failure) {
        const std::u16string prefix = std::u16string(cli::kProgram) + u": ";
        while (!text.empty()) {
            const std::size_t end = std::min(text.find(u'\n'), text.size());
            std::u16string_view line = text.substr(0, end);
            text.remove_prefix(std::min(end + 1, text.size()));
            if (line.starts_with(prefix)) line.remove_prefix(prefix.size());
            if (!line.empty()) notes_.push_back({failure, std::u16string(line)});
        }
    }

    std::vector<PageNote>& notes_;
    bool errorsAreFailures_;
};

void PutDropped(MemoryFileSystem& files, const DroppedFile& file) {
    if (file.bytes) {
        files.Put(file.name, *file.bytes);
    } else {
        files.PutUnreadable(file.name, file.reason);
    }
}

// One file, as the window converts it, with tarvik-cli's words for a failure
// and its warnings.
PageEntry ConvertAlone(const DroppedFile& file, NarrowEncoder& encoder, Language language) {
    PageEntry entry{file.name, {}, {}};
    MemoryFileSystem files;
    PutDropped(files, file);
    FileReport report(language, encoder);
    const ConversionContext context{files, encoder, WriteMode::Buffered, &report};
    const ConversionResult result = ConvertFile(file.name, context);
    if (!result.converted()) {
        NoteConsole failures(entry.notes, true);
        cli::Printer(failures, language).Failure(file.name, result.outcome, result.cause);
        return entry;
    }
    const std::u16string output = OutputPath(file.name);
    entry.outputs.push_back({output, *files.Find(output)});
    NoteConsole warnings(entry.notes, false);
    cli::Printer(warnings, language).Warnings(file.name, report.log());
    return entry;
}

// The files together, as tarvik-cli --bank bank.h --bin bank.bin makes one
// bank of them: the core's bank and its header, or the words for the first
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
            NoteConsole failures(entry.notes, true);
            cli::Printer(failures, language)
                .Problem(PlaceWords(PlaceOf(*error), cli::ShownName),
                         BankErrorWords(*error, language, cli::ShownName));
            return entry;
        }
    }
    std::string header;
    encoder.Encode(BankHeader(image), header);
    entry.outputs.push_back({std::u16string(kBankHeaderName), std::move(header)});
    entry.outputs.push_back(
        {std::u16string(kBankImageName), std::string(image.bytes().begin(), image.bytes().end())});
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
