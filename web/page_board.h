// The programmer board as the page drives it: one board::Engine, moved on by
// the page's script with the bytes that arrived from the serial port and the
// time in milliseconds (performance.now()), and the words of each job's end,
// as tarvik-cli says them after "PORT: ". Installing the programmer firmware
// drives the Uno's boot loader (board::UploadEngine) first, which also says
// at which baud rate the line should be and when to reset the board, then
// greets the firmware with the programmer's engine.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "boot_loader.h"
#include "engine.h"
#include "language.h"
#include "page_drop.h"

namespace tarvik::web {

class PageBoard {
public:
    explicit PageBoard(Language language) : language_(language) {}

    void Connect(double now);
    // Writes what tarvik-cli --flash writes given the files with their
    // placements; false when they are refused, nothing sent, the refusal in
    // the account.
    bool Write(const std::vector<DroppedFile>& files, double now);
    void Read(double now);
    // Puts the firmware the page carries on the board through its boot
    // loader, then says hello to it, as tarvik-cli --install-programmer.
    // False when this build carries no firmware: nothing sent, the account
    // says so.
    bool Install(double now);

    // The bytes to send now, given those that arrived.
    const std::vector<std::uint8_t>& Step(double now, std::span<const std::uint8_t> arrived);
    bool Running() const;
    double WakeAt() const;
    void Cancel();
    void LineFailed(std::u16string reason);
    std::size_t done() const;
    std::size_t total() const;
    // The baud rate the port should have now, and how many resets (the
    // lines DTR and RTS low, then high) were asked for: the script pulses
    // once for each new one, before it sends.
    unsigned Baud() const;
    unsigned Resets() const { return installing_ ? upload_->Resets() : 0; }

    // Once a job has ended: whether it failed, and its account, a line each.
    bool failed() const { return failed_; }
    const std::u16string& account() const { return account_; }
    // The programmer found by the last connection, in words; empty without one.
    const std::u16string& boardWords() const { return boardWords_; }
    // The EEPROM's bytes from the last read that succeeded; empty before.
    const std::vector<std::uint8_t>& chip() const { return chip_; }

    // The table of the chip read last, each row also saying how the program
    // compares with that of the bank the files make (empty when they make
    // none), as tarvik-cli --diff compares chip.bin with bankName.
    struct ChipRow {
        ProgramRow program;
        std::optional<bool> same;
        std::u16string comparison;
    };
    std::vector<ChipRow> ChipTable(const std::vector<DroppedFile>& files,
                                   std::u16string_view bankName) const;

private:
    enum class Job { None, Connect, Write, Read, Install };
    bool Uploading() const { return job_ == Job::Install && upload_ && upload_->Running(); }
    void Ended();

    board::Engine engine_;
    std::vector<board::FlashBytes> firmware_;
    std::unique_ptr<board::UploadEngine> upload_;  // the last install's
    bool installing_ = false;                      // the last job started is an install
    Language language_;
    Job job_ = Job::None;
    std::vector<std::size_t> programs_;
    std::vector<std::uint8_t> send_;
    bool failed_ = false;
    std::u16string account_;
    std::u16string boardWords_;
    std::vector<std::uint8_t> chip_;
};

}  // namespace tarvik::web
