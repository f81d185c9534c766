#include "page_board.h"

#include <chrono>

#include "bank_inspection.h"
#include "board_words.h"

namespace tarvik::web {

namespace {

using Milliseconds = std::chrono::duration<double, std::milli>;

board::Time TimeAt(double now) {
    return board::Time(
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(Milliseconds(now)));
}

}  // namespace

void PageBoard::Connect(double now) {
    job_ = Job::Connect;
    boardWords_.clear();
    engine_.Connect(TimeAt(now));
}

bool PageBoard::Write(const std::vector<DroppedFile>& files, double now) {
    const FlashPlan plan = PlanFlash(files, language_);
    if (!plan.refusals.empty()) {
        job_ = Job::None;
        failed_ = true;
        account_.clear();
        for (const std::u16string& line : plan.refusals) {
            account_ += (account_.empty() ? u"" : u"\n") + line;
        }
        return false;
    }
    job_ = Job::Write;
    programs_ = plan.programs;
    engine_.Write(plan.bytes, plan.programs, TimeAt(now));
    return true;
}

void PageBoard::Read(double now) {
    job_ = Job::Read;
    engine_.Read(TimeAt(now));
}

const std::vector<std::uint8_t>& PageBoard::Step(double now,
                                                 std::span<const std::uint8_t> arrived) {
    send_ = engine_.Step(TimeAt(now), arrived);
    if (!engine_.Running() && job_ != Job::None) Ended();
    return send_;
}

double PageBoard::WakeAt() const {
    return std::chrono::duration_cast<Milliseconds>(engine_.WakeAt().time_since_epoch()).count();
}

void PageBoard::Ended() {
    const Job job = job_;
    job_ = Job::None;
    switch (job) {
        case Job::None:
            return;
        case Job::Connect: {
            const board::ConnectResult result = engine_.Connected();
            failed_ = result.problem.has_value();
            if (result.info.version != 0) boardWords_ = BoardInfoWords(result.info, language_);
            account_ = failed_ ? BoardProblemWords(*result.problem, language_) : boardWords_;
            return;
        }
        case Job::Write: {
            const board::WriteResult result = engine_.Written();
            failed_ = result.problem.has_value();
            account_ = failed_ ? BoardProblemWords(*result.problem, language_) + u"\n" +
                                     AccountWords(result, language_)
                               : WrittenWords(programs_, language_);
            return;
        }
        case Job::Read: {
            board::ReadResult result = engine_.ReadOut();
            failed_ = result.problem.has_value();
            if (failed_) {
                account_ = BoardProblemWords(*result.problem, language_);
                return;
            }
            chip_ = std::move(result.bytes);
            account_ = ReadWords(chip_.size(), language_);
            return;
        }
    }
}

std::vector<PageBoard::ChipRow> PageBoard::ChipTable(const std::vector<DroppedFile>& files,
                                                     std::u16string_view bankName) const {
    std::vector<ChipRow> rows;
    if (chip_.size() != kBankBytes) return rows;
    BankImage::Bytes chip;
    std::copy(chip_.begin(), chip_.end(), chip.begin());
    std::optional<FlashPlan> bank;
    if (!files.empty()) {
        bank = PlanFlash(files, language_);
        if (!bank->refusals.empty()) bank.reset();
    }
    const std::u16string bankFile = std::u16string(bankName) + u".bin";
    for (ProgramRow& program : ProgramRows(chip, kNoOperation, {}, language_)) {
        ChipRow row{std::move(program), std::nullopt, {}};
        if (bank) {
            const std::optional<ProgramDifference> difference =
                CompareProgram(chip, bank->bytes, row.program.slot);
            row.same = !difference;
            row.comparison = DifferenceWords(difference, u"chip.bin", bankFile, language_);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace tarvik::web
