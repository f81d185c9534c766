#include "page_drop.h"

#include "convert_file.h"
#include "file_report.h"
#include "memory_files.h"
#include "message_format.h"
#include "messages.h"
#include "path_split.h"

namespace tarvik::web {

namespace {

using cli::Language;

// "NAME:LINE", or "NAME" for the file as a whole. The page shows names as the
// browser gives them, so it does not use the command line's ShownName.
std::u16string Place(std::u16string_view name, std::size_t line) {
    std::u16string place(name);
    if (line != 0) place += u':' + cli::Decimal(line);
    return place;
}

std::u16string FailureNote(Outcome outcome, std::u16string_view reason, Language language) {
    std::u16string text(cli::FailureWords(outcome, language));
    if (!reason.empty()) text += u" (" + std::u16string(reason) + u")";
    return text;
}

// One file, as the window converts it, with tarvik-cli's warnings.
PageEntry ConvertAlone(const DroppedFile& file, NarrowEncoder& encoder, Language language) {
    PageEntry entry{file.name, {}, {}};
    MemoryFileSystem files;
    if (file.bytes) {
        files.Put(file.name, *file.bytes);
    } else {
        files.PutUnreadable(file.name, file.reason);
    }
    cli::FileReport report(language, encoder);
    const ConversionContext context{files, encoder, WriteMode::Buffered, &report};
    const ConversionResult result = ConvertFile(file.name, context);
    if (!result.converted()) {
        entry.notes.push_back({true, FailureNote(result.outcome, result.reason, language)});
        return entry;
    }
    const PathParts parts = SplitPath(file.name);
    const std::u16string output = OutputPath(parts, ModeForExtension(parts.extension));
    entry.outputs.push_back({output, *files.Find(output)});
    const std::u16string label = cli::Say(language, cli::Message::WarningLabel);
    for (const cli::Warning& warning : report.log().Warnings()) {
        entry.notes.push_back(
            {false, Place(file.name, warning.line) + u": " + label + u": " + warning.text});
    }
    return entry;
}

}  // namespace

std::vector<PageEntry> ConvertDrop(const std::vector<DroppedFile>& files,
                                   const DropSettings& settings) {
    const std::unique_ptr<NarrowEncoder> encoder = MakeCharsetEncoder(settings.charset);
    std::vector<PageEntry> entries;
    for (const DroppedFile& file : files) {
        entries.push_back(ConvertAlone(file, *encoder, settings.language));
    }
    return entries;
}

}  // namespace tarvik::web
