// The programmer board as the page drives it: one job at a time of the
// engines of board/ (a session with the firmware, board::Engine, or the
// install, board::InstallJob), moved on by the page's driver with the bytes
// that arrived from the serial port and the time in milliseconds
// (performance.now()); the driver carries out the line steps each Step gives.
// When a job ends, its account in tarvik-cli's words (after "PORT: ").
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "boot_loader.h"
#include "engine.h"
#include "install.h"
#include "language.h"
#include "line_job.h"
#include "page_drop.h"

namespace tarvik::web {

class PageBoard {
public:
    explicit PageBoard(Language language) : language_(language) {}

    // Each starts a job; the one before must have ended. Connect says hello.
    // Write writes what tarvik-cli --flash writes given the drop's files
    // with their placements: the drop's bank, read when the drop was shown;
    // false when it is refused, nothing sent, the refusal in the account.
    // Install puts the firmware the page carries on the board through its
    // boot loader, then says hello to it, as tarvik-cli
    // --install-programmer; false when this build carries none.
    void Connect(double now);
    bool Write(const DropBank& bank, double now);
    void Read(double now);
    bool Install(double now);

    // The job running, as the driver moves it: the steps to carry out now,
    // in order, given the bytes that arrived.
    const board::LineSteps& Step(double now, std::span<const std::uint8_t> arrived);
    // What the last Step gave.
    const board::LineSteps& steps() const { return steps_; }
    bool Running() const;
    double WakeAt() const;
    void Cancel();
    void LineFailed(std::u16string reason);
    std::size_t done() const;
    std::size_t total() const;

    // Once a job has ended: whether it failed, and its account, a line each.
    bool failed() const { return failed_; }
    const std::u16string& account() const { return account_; }
    // The programmer found by the last connection, in words; empty without one.
    const std::u16string& boardWords() const { return boardWords_; }
    // The EEPROM's bytes from the last read that succeeded; empty before.
    const std::vector<std::uint8_t>& chip() const { return chip_; }

    // The table of the chip read last, each row also saying how the program
    // compares with that of the drop's bank (none without a usable one), as
    // tarvik-cli --diff compares chip.bin with bankName.
    struct ChipRow {
        ProgramRow program;
        std::optional<bool> same;
        std::u16string comparison;
    };
    std::vector<ChipRow> ChipTable(const DropBank* bank, std::u16string_view bankName) const;

private:
    enum class Job { None, Connect, Write, Read, Install };
    board::LineJob* Current();
    const board::LineJob* Current() const;
    void Ended();

    Language language_;
    board::Engine engine_;
    std::vector<board::FlashBytes> firmware_;
    std::unique_ptr<board::InstallJob> install_;  // the last install's
    Job job_ = Job::None;
    bool ended_ = true;  // the job's account is made
    std::vector<std::size_t> programs_;
    board::LineSteps steps_;
    bool failed_ = false;
    std::u16string account_;
    std::u16string boardWords_;
    std::vector<std::uint8_t> chip_;
};

}  // namespace tarvik::web
