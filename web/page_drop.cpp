#include "page_drop.h"

#include <algorithm>

#include "cli.h"
#include "console.h"
#include "convert_file.h"
#include "file_report.h"
#include "memory_files.h"
#include "message_format.h"
#include "messages.h"
#include "path_split.h"
#include "printer.h"

namespace tarvik::web {

namespace {

using cli::Language;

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
            {false, cli::Place(file.name, warning.line) + u": " + label + u": " + warning.text});
    }
    return entry;
}

// Keeps what tarvik-cli says as the page's notes: each line without the
// program's name in front.
class NoteConsole final : public cli::Console {
public:
    explicit NoteConsole(std::vector<PageNote>& notes) : notes_(notes) {}
    void Out(std::u16string_view text) override { Keep(text, false); }
    void Error(std::u16string_view text) override { Keep(text, true); }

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
};

// The files together, as tarvik-cli --bank bank.h --bin bank.bin makes one
// bank of them: the command line itself runs on the page's files. The
// outputs are made in a folder of their own, as downloads replace no file: a
// dropped bank.bin is an input like any other.
PageEntry MakeBank(const std::vector<DroppedFile>& dropped, NarrowEncoder& encoder,
                   Language language) {
    PageEntry entry;
    MemoryFileSystem files;
    const std::u16string folder = u"outputs/";
    std::vector<std::u16string> arguments{u"--bank", folder + std::u16string(kBankHeaderName),
                                          u"--bin", folder + std::u16string(kBankImageName), u"--"};
    for (const DroppedFile& file : dropped) {
        if (!entry.source.empty()) entry.source += u", ";
        entry.source += file.name;
        if (file.bytes) {
            files.Put(file.name, *file.bytes);
        } else {
            files.PutUnreadable(file.name, file.reason);
        }
        arguments.push_back(file.name);
    }
    NoteConsole console(entry.notes);
    if (cli::Run(arguments, {console, files, encoder, language}) != cli::kExitSuccess) return entry;
    for (const std::u16string_view name : {kBankHeaderName, kBankImageName}) {
        entry.outputs.push_back({std::u16string(name), *files.Find(folder + std::u16string(name))});
    }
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
