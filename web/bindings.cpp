// The page's way into the converter and the board: plain C functions that
// api.js calls, each named for what it gives. A drop is built file by file,
// run (its entries made and its bank read, both kept), read entry by entry,
// handed to the board to write or to compare with, and freed. A board runs
// one job at a time (connect, write a drop's bank, read, install the
// programmer firmware), moved on by the bytes that arrive and the time; each
// step of the line it gives is read by its index. Texts cross as UTF-16
// units, bytes as bytes; every pointer handed out stays valid until the next
// call on its drop or board.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "json_text.h"
#include "message_format.h"
#include "page_bank.h"
#include "page_board.h"
#include "page_drop.h"
#include "serial_port.h"

namespace {

struct Drop {
    std::vector<tarvik::web::DroppedFile> files;
    std::vector<tarvik::web::PageEntry> entries;
    tarvik::web::DropBank bank;
    std::u16string text;
    tarvik::web::BankView view;  // the workbench's bank of the files
};

struct Board {
    tarvik::web::PageBoard board;
    std::u16string text;
    std::vector<tarvik::web::PageBoard::ChipRow> chipRows;
};

tarvik::Language LanguageOf(bool japanese) {
    return japanese ? tarvik::Language::Japanese : tarvik::Language::English;
}

// A program number from the page, or none for a negative one.
std::optional<unsigned> Program(int number) {
    if (number < 0) return std::nullopt;
    return static_cast<unsigned>(number);
}

// The text, with its length in UTF-16 units.
const char16_t* Text(const std::u16string& text, std::size_t* length) {
    *length = text.size();
    return text.data();
}

// A text kept in `cell` until the next call, with its length.
const char16_t* Kept(std::u16string& cell, std::u16string text, std::size_t* length) {
    cell = std::move(text);
    return Text(cell, length);
}

const tarvik::web::ProgramRow& EntryRow(const Drop* drop, std::size_t entry, std::size_t row) {
    return drop->entries[entry].programs[row];
}

std::u16string_view StateName(tarvik::ProgramSummary::State state) {
    using State = tarvik::ProgramSummary::State;
    switch (state) {
        case State::Empty:
            return u"empty";
        case State::Erased:
            return u"erased";
        case State::Zero:
            return u"zero";
        case State::Instructions:
            break;
    }
    return u"program";
}

// The workbench's bank by name: each slot, each placement, the downloads'
// names and the listing.
std::u16string BankJson(const tarvik::web::BankView& bank) {
    using tarvik::web::JsonText;
    JsonText json;
    json.Open().Key(u"slots").OpenList();
    for (const tarvik::web::SlotView& slot : bank.slots) {
        json.Open().Key(u"state").String(StateName(slot.summary.state));
        json.Key(u"instructions").Number(slot.summary.instructions);
        json.Key(u"holds").String(slot.holds).Key(u"crc32").String(slot.crc32);
        json.Key(u"name").String(slot.name).Key(u"placements").OpenList();
        for (const std::size_t placement : slot.placements) json.Number(placement);
        json.CloseList().Close();
    }
    json.CloseList().Key(u"placements").OpenList();
    for (const tarvik::web::PlacementView& placement : bank.placements) {
        json.Open().Key(u"failure");
        if (placement.failure) {
            json.String(*placement.failure);
        } else {
            json.Null();
        }
        json.Key(u"warnings").OpenList();
        for (const std::u16string& warning : placement.warnings) json.String(warning);
        json.CloseList().Key(u"slots").OpenList();
        for (const std::size_t slot : placement.slots) json.Number(slot);
        json.CloseList().Close();
    }
    json.CloseList().Key(u"outputs").OpenList();
    for (const tarvik::web::PageOutput& output : bank.outputs) json.String(output.name);
    json.CloseList().Key(u"listing").String(bank.listing).Close();
    return json.text();
}

// A step of the last Step; a send of nothing past their end.
const tarvik::board::LineStep& StepAt(const Board* board, std::size_t step) {
    static const tarvik::board::LineStep none;
    const tarvik::board::LineSteps& steps = board->board.steps();
    return step < steps.size() ? steps[step] : none;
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

// Makes the drop's entries and reads its bank. charset: "932", "1252" or
// "utf-8"; false for any other name. bankName: the NAME of the bank's NAME.h,
// NAME.bin and NAME.asm.
EMSCRIPTEN_KEEPALIVE bool tarvik_drop_run(Drop* drop, const char* charset, bool bank, bool japanese,
                                          const char16_t* bankName, std::size_t bankNameLength) {
    const auto named = tarvik::web::CharsetNamed(charset);
    if (!named) return false;
    const tarvik::web::DropSettings settings{*named, bank, LanguageOf(japanese),
                                             std::u16string(bankName, bankNameLength)};
    drop->bank = tarvik::web::ReadDropBank(drop->files);
    drop->entries = tarvik::web::ConvertDrop(drop->files, settings, drop->bank);
    return true;
}

// The drop's files as the workbench's placements, in their order, made into
// one bank as tarvik-cli --bank makes it, each placement with a problem left
// out; read with tarvik_bank_json and tarvik_bank_output. charset and
// bankName as for tarvik_drop_run.
EMSCRIPTEN_KEEPALIVE bool tarvik_bank_run(Drop* drop, const char* charset, bool japanese,
                                          const char16_t* bankName, std::size_t bankNameLength) {
    const auto named = tarvik::web::CharsetNamed(charset);
    if (!named) return false;
    const tarvik::web::DropSettings settings{*named, true, LanguageOf(japanese),
                                             std::u16string(bankName, bankNameLength)};
    drop->view = tarvik::web::MakeBankView(drop->files, settings);
    return true;
}

EMSCRIPTEN_KEEPALIVE const char16_t* tarvik_bank_json(Drop* drop, std::size_t* length) {
    return Kept(drop->text, BankJson(drop->view), length);
}

// The bytes of the bank's download `output`, in the order the JSON names them.
EMSCRIPTEN_KEEPALIVE const char* tarvik_bank_output(const Drop* drop, std::size_t output,
                                                    std::size_t* size) {
    const std::string& bytes = drop->view.outputs[output].bytes;
    *size = bytes.size();
    return bytes.data();
}

// How the chip read (4096 bytes) compares with the bank of tarvik_bank_run,
// a slot each, as JSON: what the chip's program holds (its state as
// tarvik_bank_json names it, and in words), its CRC-32, "same" true or false
// (null where the bank gives the slot nothing), the words of the comparison,
// and the file whose program has its CRC-32 ("" for none).
EMSCRIPTEN_KEEPALIVE const char16_t* tarvik_bank_compare_json(Drop* drop, const std::uint8_t* chip,
                                                              std::size_t size, bool japanese,
                                                              std::size_t* length) {
    using tarvik::web::JsonText;
    JsonText json;
    json.OpenList();
    if (size == tarvik::kBankBytes) {
        tarvik::BankBytes bytes;
        std::copy(chip, chip + size, bytes.begin());
        for (const tarvik::web::ChipSlot& slot :
             tarvik::web::CompareChip(bytes, drop->view, drop->files, LanguageOf(japanese))) {
            json.Open().Key(u"state").String(StateName(slot.state));
            json.Key(u"holds").String(slot.holds).Key(u"crc32").String(slot.crc32);
            json.Key(u"same");
            if (slot.same) {
                json.Bool(*slot.same);
            } else {
                json.Null();
            }
            json.Key(u"comparison").String(slot.comparison);
            json.Key(u"programOf").String(slot.programOf).Close();
        }
    }
    return Kept(drop->text, json.CloseList().text(), length);
}

EMSCRIPTEN_KEEPALIVE std::size_t tarvik_entry_count(const Drop* drop) {
    return drop->entries.size();
}

EMSCRIPTEN_KEEPALIVE const char16_t* tarvik_entry_source(const Drop* drop, std::size_t entry,
                                                         std::size_t* length) {
    return Text(drop->entries[entry].source, length);
}

// The entry's table of programs, a row a program; none when it makes no bank.
EMSCRIPTEN_KEEPALIVE std::size_t tarvik_entry_program_count(const Drop* drop, std::size_t entry) {
    return drop->entries[entry].programs.size();
}

EMSCRIPTEN_KEEPALIVE std::size_t tarvik_entry_program_slot(const Drop* drop, std::size_t entry,
                                                           std::size_t row) {
    return EntryRow(drop, entry, row).slot;
}

EMSCRIPTEN_KEEPALIVE const char16_t* tarvik_entry_program_holds(const Drop* drop, std::size_t entry,
                                                                std::size_t row,
                                                                std::size_t* length) {
    return Text(EntryRow(drop, entry, row).holds, length);
}

EMSCRIPTEN_KEEPALIVE const char16_t* tarvik_entry_program_crc32(const Drop* drop, std::size_t entry,
                                                                std::size_t row,
                                                                std::size_t* length) {
    return Text(EntryRow(drop, entry, row).crc32, length);
}

EMSCRIPTEN_KEEPALIVE const char16_t* tarvik_entry_program_files(const Drop* drop, std::size_t entry,
                                                                std::size_t row,
                                                                std::size_t* length) {
    return Text(EntryRow(drop, entry, row).sources, length);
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

// The line as every port of ours opens it: its baud rate, and how many
// milliseconds a reset holds DTR and RTS low.
EMSCRIPTEN_KEEPALIVE unsigned tarvik_port_open_baud() {
    return tarvik::kPortOpenBaud;
}

EMSCRIPTEN_KEEPALIVE unsigned tarvik_port_reset_milliseconds() {
    return static_cast<unsigned>(tarvik::kResetPulse.count());
}

EMSCRIPTEN_KEEPALIVE Board* tarvik_board_new(bool japanese) {
    return new Board{tarvik::web::PageBoard(LanguageOf(japanese)), {}, {}};
}

EMSCRIPTEN_KEEPALIVE void tarvik_board_free(Board* board) {
    delete board;
}

// The jobs, each started at `now` (milliseconds).
EMSCRIPTEN_KEEPALIVE void tarvik_board_connect(Board* board, double now) {
    board->board.Connect(now);
}

// Writes the drop's bank; false when it is refused: nothing to send, the
// account says why.
EMSCRIPTEN_KEEPALIVE bool tarvik_board_write(Board* board, const Drop* drop, double now) {
    return board->board.Write(drop->bank, now);
}

EMSCRIPTEN_KEEPALIVE void tarvik_board_read(Board* board, double now) {
    board->board.Read(now);
}

// Installs the programmer firmware; false when the page carries none.
EMSCRIPTEN_KEEPALIVE bool tarvik_board_install(Board* board, double now) {
    return board->board.Install(now);
}

// The bytes that arrived; returns how many steps to carry out on the line
// now, in order, each read by its index with the three functions after it.
EMSCRIPTEN_KEEPALIVE std::size_t tarvik_board_step(Board* board, double now,
                                                   const std::uint8_t* bytes, std::size_t size) {
    return board->board.Step(now, std::span(bytes, size)).size();
}

// The bytes a step sends; none (size 0) when it sends none.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* tarvik_board_step_send(const Board* board,
                                                                std::size_t step,
                                                                std::size_t* size) {
    const auto* send = std::get_if<tarvik::board::line_step::Send>(&StepAt(board, step));
    *size = send ? send->bytes.size() : 0;
    return send ? send->bytes.data() : nullptr;
}

// The baud rate a step sets the line to; 0 when it sets none.
EMSCRIPTEN_KEEPALIVE unsigned tarvik_board_step_rate(const Board* board, std::size_t step) {
    const auto* rate = std::get_if<tarvik::board::line_step::SetRate>(&StepAt(board, step));
    return rate ? rate->baud : 0;
}

// Whether a step resets the board: DTR and RTS low, then high.
EMSCRIPTEN_KEEPALIVE bool tarvik_board_step_resets(const Board* board, std::size_t step) {
    return std::holds_alternative<tarvik::board::line_step::Reset>(StepAt(board, step));
}

EMSCRIPTEN_KEEPALIVE bool tarvik_board_running(const Board* board) {
    return board->board.Running();
}

// When to step again at the latest, while the job runs.
EMSCRIPTEN_KEEPALIVE double tarvik_board_wake_at(const Board* board) {
    return board->board.WakeAt();
}

EMSCRIPTEN_KEEPALIVE void tarvik_board_cancel(Board* board) {
    board->board.Cancel();
}

// The port failed; reason: the browser's words, may be empty.
EMSCRIPTEN_KEEPALIVE void tarvik_board_line_failed(Board* board, const char16_t* reason,
                                                   std::size_t length) {
    board->board.LineFailed(std::u16string(reason, length));
}

// Bytes done of bytes to do.
EMSCRIPTEN_KEEPALIVE std::size_t tarvik_board_done(const Board* board) {
    return board->board.done();
}

EMSCRIPTEN_KEEPALIVE std::size_t tarvik_board_total(const Board* board) {
    return board->board.total();
}

EMSCRIPTEN_KEEPALIVE bool tarvik_board_failed(const Board* board) {
    return board->board.failed();
}

// The account of the job that ended, a line each.
EMSCRIPTEN_KEEPALIVE const char16_t* tarvik_board_account(Board* board, std::size_t* length) {
    return Kept(board->text, board->board.account(), length);
}

// The programmer found, in words; empty without one.
EMSCRIPTEN_KEEPALIVE const char16_t* tarvik_board_programmer(Board* board, std::size_t* length) {
    return Kept(board->text, board->board.boardWords(), length);
}

// The EEPROM's bytes from the last read.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* tarvik_board_chip(const Board* board, std::size_t* size) {
    *size = board->board.chip().size();
    return board->board.chip().data();
}

// Makes the table of the chip read last, compared with the drop's bank
// (none: a null drop), named bankName.bin; returns its rows, each read by
// its index with the functions after it.
EMSCRIPTEN_KEEPALIVE std::size_t tarvik_board_chip_table(Board* board, const Drop* drop,
                                                         const char16_t* bankName,
                                                         std::size_t bankNameLength) {
    board->chipRows = board->board.ChipTable(drop ? &drop->bank : nullptr,
                                             std::u16string_view(bankName, bankNameLength));
    return board->chipRows.size();
}

EMSCRIPTEN_KEEPALIVE std::size_t tarvik_chip_row_slot(const Board* board, std::size_t row) {
    return board->chipRows[row].program.slot;
}

EMSCRIPTEN_KEEPALIVE const char16_t* tarvik_chip_row_holds(const Board* board, std::size_t row,
                                                           std::size_t* length) {
    return Text(board->chipRows[row].program.holds, length);
}

EMSCRIPTEN_KEEPALIVE const char16_t* tarvik_chip_row_crc32(const Board* board, std::size_t row,
                                                           std::size_t* length) {
    return Text(board->chipRows[row].program.crc32, length);
}

// Whether the program was compared with the bank's, and found the same.
EMSCRIPTEN_KEEPALIVE bool tarvik_chip_row_compared(const Board* board, std::size_t row) {
    return board->chipRows[row].same.has_value();
}

EMSCRIPTEN_KEEPALIVE bool tarvik_chip_row_same(const Board* board, std::size_t row) {
    return board->chipRows[row].same.value_or(false);
}

// How it compares, in tarvik-cli --diff's words; empty when not compared.
EMSCRIPTEN_KEEPALIVE const char16_t* tarvik_chip_row_comparison(const Board* board, std::size_t row,
                                                                std::size_t* length) {
    return Text(board->chipRows[row].comparison, length);
}

}  // extern "C"
