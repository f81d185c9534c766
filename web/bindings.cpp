// The page's way into the converter and the board: plain C functions that
// api.js calls. A drop is built file by file, run, then read entry by entry
// and freed. A board is driven job by job (connect, write a drop's files,
// read, install the programmer firmware) by the bytes that arrive and the
// time. Texts cross as UTF-16 units,
// bytes as bytes; every pointer handed out stays valid until the next call
// on its drop or board.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "message_format.h"
#include "page_board.h"
#include "page_drop.h"
#include "serial_port.h"

namespace {

struct Drop {
    std::vector<tarvik::web::DroppedFile> files;
    std::vector<tarvik::web::PageEntry> entries;
    std::u16string table;
};

struct Board {
    tarvik::web::PageBoard board;
    std::u16string text;
};

tarvik::Language LanguageOf(bool japanese) {
    return japanese ? tarvik::Language::Japanese : tarvik::Language::English;
}

// A program number from the page, or none for a negative one.
std::optional<unsigned> Program(int number) {
    if (number < 0) return std::nullopt;
    return static_cast<unsigned>(number);
}

// A table as text: a line a row, its cells parted by tabs (a shown name
// holds neither, as control characters are escaped).
void AddRow(std::u16string& table, std::initializer_list<std::u16string_view> cells) {
    bool first = true;
    for (const std::u16string_view cell : cells) {
        if (!first) table += u'\t';
        table += cell;
        first = false;
    }
    table += u'\n';
}

// The text, with its length in UTF-16 units.
const char16_t* Text(const std::u16string& text, std::size_t* length) {
    *length = text.size();
    return text.data();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE Drop* tarvik_drop_new() {
    return new Drop;
}

EMSCRIPTEN_KEEPALIVE void tarvik_drop_free(Drop* drop) {
    delete drop;
}

EMSCRIPTEN_KEEPALIVE void tarvik_drop_add(Drop* drop, const char16_t* name, std::size_t nameLength,
                                          const char* bytes, std::size_t size) {
    drop->files.push_back({std::u16string(name, nameLength), std::string(bytes, size), {}});
}

// A file the browser could not read, and its reason.
EMSCRIPTEN_KEEPALIVE void tarvik_drop_add_unreadable(Drop* drop, const char16_t* name,
                                                     std::size_t nameLength, const char16_t* reason,
                                                     std::size_t reasonLength) {
    drop->files.push_back(
        {std::u16string(name, nameLength), std::nullopt, std::u16string(reason, reasonLength)});
}

// The placement of the file added last, as --slot and --from: a program
// number, or -1 for none.
EMSCRIPTEN_KEEPALIVE void tarvik_drop_place(Drop* drop, int slot, int from) {
    drop->files.back().slot = Program(slot);
    drop->files.back().from = Program(from);
}

// The rules the file added last is read by if it is an FV-1 source:
// "spinasm" or "asfv1"; anything else, "" too, leaves its name's.
EMSCRIPTEN_KEEPALIVE void tarvik_drop_dialect(Drop* drop, const char16_t* dialect,
                                              std::size_t length) {
    const std::u16string_view name(dialect, length);
    drop->files.back().dialect =
        name == u"spinasm" ? std::optional(tarvik::assembling::Dialect::SpinAsm)
        : name == u"asfv1" ? std::optional(tarvik::assembling::Dialect::Asfv1)
                           : std::nullopt;
}

// charset: "932", "1252" or "utf-8"; false for any other name. bankName: the
// NAME of the bank's NAME.h, NAME.bin and NAME.asm.
EMSCRIPTEN_KEEPALIVE bool tarvik_drop_run(Drop* drop, const char* charset, bool bank, bool japanese,
                                          const char16_t* bankName, std::size_t bankNameLength) {
    const auto named = tarvik::web::CharsetNamed(charset);
    if (!named) return false;
    const tarvik::web::DropSettings settings{*named, bank, LanguageOf(japanese),
                                             std::u16string(bankName, bankNameLength)};
    drop->entries = tarvik::web::ConvertDrop(drop->files, settings);
    return true;
}

EMSCRIPTEN_KEEPALIVE std::size_t tarvik_entry_count(const Drop* drop) {
    return drop->entries.size();
}

EMSCRIPTEN_KEEPALIVE const char16_t* tarvik_entry_source(const Drop* drop, std::size_t entry,
                                                         std::size_t* length) {
    return Text(drop->entries[entry].source, length);
}

// The entry's table of programs: slot, what it holds, CRC-32, files; empty
// when it makes no bank.
EMSCRIPTEN_KEEPALIVE const char16_t* tarvik_entry_table(Drop* drop, std::size_t entry,
                                                        std::size_t* length) {
    drop->table.clear();
    for (const tarvik::web::ProgramRow& row : drop->entries[entry].programs) {
        AddRow(drop->table, {tarvik::Decimal(row.slot), row.holds, row.crc32, row.sources});
    }
    return Text(drop->table, length);
}

// The bank whose programs the entry's table shows (4,096 bytes); none when
// it shows no table.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* tarvik_entry_bank(const Drop* drop, std::size_t entry,
                                                          std::size_t* length) {
    const tarvik::web::PageEntry& shown = drop->entries[entry];
    *length = shown.programs.empty() ? 0 : shown.bank.size();
    return shown.bank.data();
}

EMSCRIPTEN_KEEPALIVE std::size_t tarvik_output_count(const Drop* drop, std::size_t entry) {
    return drop->entries[entry].outputs.size();
}

EMSCRIPTEN_KEEPALIVE const char16_t* tarvik_output_name(const Drop* drop, std::size_t entry,
                                                        std::size_t output, std::size_t* length) {
    return Text(drop->entries[entry].outputs[output].name, length);
}

EMSCRIPTEN_KEEPALIVE const char* tarvik_output_bytes(const Drop* drop, std::size_t entry,
                                                     std::size_t output, std::size_t* size) {
    const std::string& bytes = drop->entries[entry].outputs[output].bytes;
    *size = bytes.size();
    return bytes.data();
}

EMSCRIPTEN_KEEPALIVE std::size_t tarvik_note_count(const Drop* drop, std::size_t entry) {
    return drop->entries[entry].notes.size();
}

EMSCRIPTEN_KEEPALIVE bool tarvik_note_is_failure(const Drop* drop, std::size_t entry,
                                                 std::size_t note) {
    return drop->entries[entry].notes[note].failure;
}

EMSCRIPTEN_KEEPALIVE const char16_t* tarvik_note_text(const Drop* drop, std::size_t entry,
                                                      std::size_t note, std::size_t* length) {
    return Text(drop->entries[entry].notes[note].text, length);
}

EMSCRIPTEN_KEEPALIVE Board* tarvik_board_new(bool japanese) {
    return new Board{tarvik::web::PageBoard(LanguageOf(japanese)), {}};
}

EMSCRIPTEN_KEEPALIVE void tarvik_board_free(Board* board) {
    delete board;
}

// Starts a job at `now` (milliseconds): 0 connect, 1 write the drop's files
// (false when they are refused: nothing to send, the account says why), 2
// read, 3 install the programmer firmware (false when the page carries none).
EMSCRIPTEN_KEEPALIVE bool tarvik_board_start(Board* board, int job, const Drop* drop, double now) {
    if (job == 1) return board->board.Write(drop->files, now);
    if (job == 3) return board->board.Install(now);
    if (job == 2) {
        board->board.Read(now);
    } else {
        board->board.Connect(now);
    }
    return true;
}

// The bytes that arrived; returns those to send now.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* tarvik_board_step(Board* board, double now,
                                                           const std::uint8_t* bytes,
                                                           std::size_t size,
                                                           std::size_t* sendSize) {
    const std::vector<std::uint8_t>& send = board->board.Step(now, std::span(bytes, size));
    *sendSize = send.size();
    return send.data();
}

// When to step again at the latest; -1 once the job has ended.
EMSCRIPTEN_KEEPALIVE double tarvik_board_wake_at(const Board* board) {
    return board->board.Running() ? board->board.WakeAt() : -1;
}

// The line's settings, as every port of ours has them: 0: the baud rate a
// port opens at; 1: how many milliseconds a reset holds DTR and RTS low.
EMSCRIPTEN_KEEPALIVE unsigned tarvik_serial_line(int which) {
    return which == 0 ? tarvik::kPortOpenBaud : static_cast<unsigned>(tarvik::kResetPulse.count());
}

// 0: the baud rate the port should have now; 1: the resets asked for in
// this job so far, each a pulse of DTR and RTS low, then high.
EMSCRIPTEN_KEEPALIVE unsigned tarvik_board_line(const Board* board, int which) {
    return which == 0 ? board->board.Baud() : board->board.Resets();
}

EMSCRIPTEN_KEEPALIVE void tarvik_board_cancel(Board* board) {
    board->board.Cancel();
}

// The port failed; reason: the browser's words, may be empty.
EMSCRIPTEN_KEEPALIVE void tarvik_board_line_failed(Board* board, const char16_t* reason,
                                                   std::size_t length) {
    board->board.LineFailed(std::u16string(reason, length));
}

// 0: bytes done, 1: bytes to do.
EMSCRIPTEN_KEEPALIVE std::size_t tarvik_board_progress(const Board* board, int which) {
    return which == 0 ? board->board.done() : board->board.total();
}

EMSCRIPTEN_KEEPALIVE bool tarvik_board_failed(const Board* board) {
    return board->board.failed();
}

// 0: the account of the job that ended, a line each; 1: the programmer found,
// empty without one.
EMSCRIPTEN_KEEPALIVE const char16_t* tarvik_board_text(Board* board, int which,
                                                       std::size_t* length) {
    board->text = which == 0 ? board->board.account() : board->board.boardWords();
    return Text(board->text, length);
}

// The EEPROM's bytes from the last read.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* tarvik_board_chip(const Board* board, std::size_t* size) {
    *size = board->board.chip().size();
    return board->board.chip().data();
}

// The table of the chip read last: slot, what it holds, CRC-32, then "same",
// "differs" or "" and the words of how it compares with the bank the drop's
// files make, named bankName.bin.
EMSCRIPTEN_KEEPALIVE const char16_t* tarvik_board_chip_table(Board* board, const Drop* drop,
                                                             const char16_t* bankName,
                                                             std::size_t bankNameLength,
                                                             std::size_t* length) {
    board->text.clear();
    for (const auto& row :
         board->board.ChipTable(drop->files, std::u16string_view(bankName, bankNameLength))) {
        AddRow(board->text,
               {tarvik::Decimal(row.program.slot), row.program.holds, row.program.crc32,
                row.same ? (*row.same ? u"same" : u"differs") : u"", row.comparison});
    }
    return Text(board->text, length);
}

}  // extern "C"
