/*
 * Drives one board job at a time for the page: Connect, Write and Read all run on the single
 * engine_, while each Install makes a new InstallJob. A starting call records which job runs and
 * clears ended_. The driver then calls Step with the time and the bytes that arrived, and the
 * first Step that finds the job stopped calls Ended once. Ended turns the job's result into
 * failed_, account_ and, where the result has a nonzero version, boardWords_. A read that succeeds
 * keeps its bytes in chip_, which ChipTable lays out and compares with a usable bank.
 */
#include "page_board.h"

#include <chrono>
#include <variant>

#include "bank_inspection.h"
#include "board_words.h"
#include "carried_firmware.h"
#include "install_words.h"
#include "page_words.h"

namespace tarvik::web {

namespace {

using Milliseconds = std::chrono::duration<double, std::milli>;

board::Time TimeAt(double now) {
    // Turns a performance.now() value in milliseconds into a board::Time that far past its epoch,
    // so 1500.0 becomes 1.5 s; duration_cast drops any part shorter than one steady_clock tick.
    return board::Time(
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(Milliseconds(now)));
}

// The lines of a text, one after the other.
std::u16string Lines(const std::vector<std::u16string>& lines) {
    std::u16string text;
    // The lines are joined by newlines, with none after the last.
    for (const std::u16string& line : lines) text += (text.empty() ? u"" : u"\n") + line;
    return text;
}

}  // namespace

board::LineJob* PageBoard::Current() {
    // With no job yet, or after a refused Write or Install, there is no current job.
    if (job_ == Job::None) return nullptr;
    if (job_ == Job::Install) return install_.get();
    // Connect, Write and Read all share engine_.
    return &engine_;
}

const board::LineJob* PageBoard::Current() const {
    // Reuses the non-const lookup, which changes nothing.
    return const_cast<PageBoard*>(this)->Current();
}

void PageBoard::Connect(double now) {
    job_ = Job::Connect;
    ended_ = false;
    // Cleared so that a failed connection keeps no earlier programmer's words.
    boardWords_.clear();
    engine_.Connect(TimeAt(now));
}

bool PageBoard::Write(const DropBank& bank, double now) {
    // A refused bank starts no job: the refusal lines become the account at once, and with job_ at
    // None, Step has nothing to end.
    if (!bank.usable()) {
        job_ = Job::None;
        failed_ = true;
        account_ = Lines(RefusalLines(bank, language_));
        return false;
    }
    job_ = Job::Write;
    ended_ = false;
    // Kept for the success words, which Ended makes from them once the engine is done.
    programs_ = bank.plan.programs;
    engine_.Write(bank.plan.bytes, bank.plan.programs, TimeAt(now));
    return true;
}

void PageBoard::Read(double now) {
    job_ = Job::Read;
    ended_ = false;
    // chip_ is not cleared here; only a read that succeeds replaces it.
    engine_.Read(TimeAt(now));
}

bool PageBoard::Install(double now) {
    // The carried firmware is loaded on the first Install and then kept; while it stays empty,
    // each Install tries again and is refused.
    if (firmware_.empty()) firmware_ = board::CarriedFirmware();
    if (firmware_.empty()) {
        job_ = Job::None;
        failed_ = true;
        account_ = InstallWords(InstallWord::NoFirmware, language_, {}, FrontEnd::Page);
        return false;
    }
    job_ = Job::Install;
    ended_ = false;
    boardWords_.clear();
    // Each Install gets a new InstallJob, dropping the last one and its result.
    install_ = std::make_unique<board::InstallJob>(firmware_);
    install_->Start(TimeAt(now));
    return true;
}

const board::LineSteps& PageBoard::Step(double now, std::span<const std::uint8_t> arrived) {
    board::LineJob* const job = Current();
    steps_ = job ? job->Step(TimeAt(now), arrived) : board::LineSteps{};
    // ended_ makes Ended run only once per job, on the first Step that finds the job stopped,
    // however often Step is called after that.
    if (job && !job->Running() && !ended_) Ended();
    return steps_;
}

bool PageBoard::Running() const {
    const board::LineJob* const job = Current();
    return job && job->Running();
}

double PageBoard::WakeAt() const {
    const board::LineJob* const job = Current();
    if (!job) return 0;
    // The inverse of TimeAt: the job's wake time back in milliseconds, or 0 without a job.
    return std::chrono::duration_cast<Milliseconds>(job->WakeAt().time_since_epoch()).count();
}

void PageBoard::Cancel() {
    // Cancel and LineFailed only pass on to the job; its account is made on the next Step that
    // finds it stopped.
    if (board::LineJob* const job = Current()) job->Cancel();
}

void PageBoard::LineFailed(std::u16string reason) {
    if (board::LineJob* const job = Current()) job->LineFailed(std::move(reason));
}

std::size_t PageBoard::done() const {
    const board::LineJob* const job = Current();
    return job ? job->done() : 0;
}

std::size_t PageBoard::total() const {
    const board::LineJob* const job = Current();
    return job ? job->total() : 0;
}

void PageBoard::Ended() {
    ended_ = true;
    switch (job_) {
        case Job::None:
            return;
        case Job::Connect: {
            const board::ConnectResult result = engine_.Connected();
            failed_ = result.problem.has_value();
            // The board words change only when the result has a nonzero version; otherwise they
            // stay as Connect cleared them.
            if (result.info.version != 0) boardWords_ = BoardInfoWords(result.info, language_);
            account_ = failed_ ? BoardProblemWords(*result.problem, language_) : boardWords_;
            return;
        }
        case Job::Write: {
            const board::WriteResult result = engine_.Written();
            failed_ = result.problem.has_value();
            // A failed write gives the problem, then on its own line the words AccountWords makes
            // of the result; a good write names the programs written.
            account_ = failed_ ? BoardProblemWords(*result.problem, language_) + u"\n" +
                                     AccountWords(result, language_)
                               : WrittenOnPageWords(programs_, language_);
            return;
        }
        case Job::Read: {
            board::ReadResult result = engine_.ReadOut();
            failed_ = result.problem.has_value();
            if (failed_) {
                // A failed read keeps chip_ from the last read that succeeded.
                account_ = BoardProblemWords(*result.problem, language_);
                return;
            }
            chip_ = std::move(result.bytes);
            account_ = ReadWords(chip_.size(), language_);
            return;
        }
        case Job::Install: {
            const board::InstallResult result = install_->Result();
            failed_ = result.failed();
            // The board's words are taken even when the install failed, as long as the result has
            // a nonzero version.
            if (result.info.version != 0) boardWords_ = BoardInfoWords(result.info, language_);
            account_ = failed_ ? InstallFailureWords(result, language_, FrontEnd::Page)
                               : InstallWords(InstallWord::Installed, language_,
                                              {result.dataBytes, result.info.version});
            return;
        }
    }
}

std::vector<PageBoard::ChipRow> PageBoard::ChipTable(const DropBank* bank,
                                                     std::u16string_view bankName) const {
    std::vector<ChipRow> rows;
    // Only a read of exactly kBankBytes bytes gives a table; a read of any other size gives no
    // rows.
    if (chip_.size() != kBankBytes) return rows;
    BankBytes chip;
    std::copy(chip_.begin(), chip_.end(), chip.begin());
    // Without a usable bank, rows are still made, with same left empty and no comparison words.
    const bool compared = bank != nullptr && bank->usable();
    const std::u16string bankFile = std::u16string(bankName) + u".bin";
    // The chip's programs are summarized with kNoOperation as fill and with no source files.
    for (ProgramRow& program : ProgramRows(chip, kNoOperation, {}, language_)) {
        ChipRow row{std::move(program), std::nullopt, {}};
        if (compared) {
            const std::optional<ProgramDifference> difference =
                CompareProgram(chip, bank->plan.bytes, row.program.slot);
            row.same = !difference;
            // The words name the chip chip.bin and the bank bankName followed by .bin.
            row.comparison = DifferenceWords(difference, u"chip.bin", bankFile, language_);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace tarvik::web
