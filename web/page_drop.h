// What the page does with a drop: the files in the order given, converted
// each alone as the window converts it, or together into one bank as
// tarvik-cli --bank makes it. Nothing here words anything: the texts come
// from the tables the command line uses.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bank_error.h"
#include "bank_image.h"
#include "charset_encoder.h"
#include "failure.h"
#include "flash_plan.h"
#include "dialect.h"
#include "language.h"
#include "memory_files.h"
#include "program_layout.h"

namespace tarvik::web {

// A dropped file: its bytes, or why the browser could not read it; where its
// program goes in a bank, as tarvik-cli's --slot and --from say; for an FV-1
// source, the rules it is read by, as --dialect says (none: its name's).
struct DroppedFile {
    std::u16string name;
    std::optional<std::string> bytes;
    std::u16string reason;
    std::optional<unsigned> slot{};
    std::optional<unsigned> from{};
    std::optional<assembling::Dialect> dialect{};
};

struct PageOutput {
    std::u16string name;
    std::string bytes;
};

struct PageNote {
    bool failure;  // a failure; a warning otherwise
    std::u16string text;
};

// A line of a bank's table, as tarvik-cli --show prints it: the slot, what the
// program holds, its CRC-32 and the files it came from.
struct ProgramRow {
    std::size_t slot = 0;
    std::u16string holds;
    std::u16string crc32;
    std::u16string sources;
};

// One line of the results: a dropped file, or the bank made of the drop;
// what it gave, what there is to say about it, and the table of its programs
// when it makes a bank.
struct PageEntry {
    std::u16string source;
    std::vector<PageOutput> outputs;
    std::vector<PageNote> notes;
    std::vector<ProgramRow> programs;
    BankBytes bank{};  // the bank whose programs the table shows
};

struct DropSettings {
    Charset charset = Charset::Cp1252;
    bool bank = false;
    Language language = Language::English;
    std::u16string bankName = u"bank";  // NAME of NAME.h, NAME.bin and NAME.asm
};

// The files of a drop read into one bank with their placements, as
// tarvik-cli --flash reads its FILEs: read once when the drop is shown, and
// kept for the page's Write and for comparing a chip with it. `error` is
// the first file's problem, which leaves `image` holding the files before
// it; the plan is what --flash would write, or why it refuses.
struct DropBank {
    // What the core threw reading a file (memory ran out, say).
    struct Thrown {
        std::u16string file;
        Cause cause;
    };
    std::unique_ptr<BankImage> image;
    std::optional<BankError> error;
    std::optional<Thrown> thrown;
    FlashPlan plan;

    // A bank to write and to compare with: no file's problem, no refusal.
    bool usable() const { return !error && !thrown && !plan.refused(); }
};
DropBank ReadDropBank(const std::vector<DroppedFile>& files);

// Why the bank is refused before anything is sent, a line each, in
// tarvik-cli's words (after "tarvik-cli: "); none when it is usable.
std::vector<std::u16string> RefusalLines(const DropBank& bank, Language language);

// An entry for each file, its table of programs when it makes a bank alone
// with its placement; in bank mode one entry, of the bank they make
// together, which is `bank`.
std::vector<PageEntry> ConvertDrop(const std::vector<DroppedFile>& files,
                                   const DropSettings& settings, const DropBank& bank);

// What the drop's parts share: a name as the page shows it (escaped), a
// file put into the page's file system, and its placement as a bank source.
std::u16string Shown(std::u16string_view name);
void PutDropped(MemoryFileSystem& files, const DroppedFile& file);
BankSource SourceOf(const DroppedFile& file);

// Runs `run`: whatever it throws (memory running out, or anything else)
// comes back as the words of a failure naming the file, so that nothing
// thrown crosses into the page's script.
std::optional<std::u16string> Unforeseen(std::u16string_view name, Language language,
                                         const std::function<void()>& run);

// The table of a bank's programs; sources names the files of each program.
std::vector<ProgramRow> ProgramRows(const BankBytes& bytes, const InstructionWord& fill,
                                    const std::array<std::u16string, kProgramsPerBank>& sources,
                                    Language language);

}  // namespace tarvik::web
