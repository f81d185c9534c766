#include "page_board.h"

#include <chrono>
#include <variant>

#include "bank_inspection.h"
#include "board_words.h"
#include "carried_firmware.h"
#include "install_words.h"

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
    installing_ = false;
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
    installing_ = false;
    programs_ = plan.programs;
    engine_.Write(plan.bytes, plan.programs, TimeAt(now));
    return true;
}

void PageBoard::Read(double now) {
    job_ = Job::Read;
    installing_ = false;
    engine_.Read(TimeAt(now));
}

bool PageBoard::Install(double now) {
    if (firmware_.empty()) firmware_ = cli::CarriedFirmware();
    if (firmware_.empty()) {
        job_ = Job::None;
        failed_ = true;
        account_ = InstallWords(InstallWord::NoFirmware, language_);
        return false;
    }
    job_ = Job::Install;
    installing_ = true;
    boardWords_.clear();
    upload_ = std::make_unique<board::UploadEngine>(firmware_);
    upload_->Start(TimeAt(now));
    return true;
}

void PageBoard::Cancel() {
    if (Uploading()) {
        upload_->Cancel();
    } else {
        engine_.Cancel();
    }
}

void PageBoard::LineFailed(std::u16string reason) {
    if (Uploading()) {
        upload_->LineFailed(std::move(reason));
    } else {
        engine_.LineFailed(std::move(reason));
    }
}

std::size_t PageBoard::done() const {
    return installing_ ? upload_->done() : engine_.done();
}

std::size_t PageBoard::total() const {
    return installing_ ? upload_->total() : engine_.total();
}

unsigned PageBoard::Baud() const {
    return Uploading() ? upload_->Baud() : board::UploadEngine::kBauds.front();
}

const std::vector<std::uint8_t>& PageBoard::Step(double now,
                                                 std::span<const std::uint8_t> arrived) {
    if (Uploading()) {
        send_ = upload_->Step(TimeAt(now), arrived);
        if (upload_->Running()) return send_;
        // The boot loader has been left and starts the firmware: greet it.
        if (!upload_->problem()) {
            engine_.Connect(TimeAt(now));
            return send_;
        }
    } else {
        send_ = engine_.Step(TimeAt(now), arrived);
    }
    if (!Running() && job_ != Job::None) Ended();
    return send_;
}

bool PageBoard::Running() const {
    return Uploading() || engine_.Running();
}

double PageBoard::WakeAt() const {
    const board::Time at = Uploading() ? upload_->WakeAt() : engine_.WakeAt();
    return std::chrono::duration_cast<Milliseconds>(at.time_since_epoch()).count();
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
        case Job::Install: {
            if (const auto& problem = upload_->problem()) {
                failed_ = true;
                account_ = UploadProblemWords(*problem, language_);
                return;
            }
            // An EEPROM not wired yet is no failure of the install.
            const board::ConnectResult result = engine_.Connected();
            failed_ = result.problem.has_value() &&
                      !std::holds_alternative<board::problem::NoEeprom>(*result.problem);
            if (result.info.version != 0) boardWords_ = BoardInfoWords(result.info, language_);
            account_ = failed_ ? BoardProblemWords(*result.problem, language_)
                               : InstallWords(InstallWord::Installed, language_,
                                              {upload_->dataBytes(), result.info.version});
            return;
        }
    }
}

std::vector<PageBoard::ChipRow> PageBoard::ChipTable(const std::vector<DroppedFile>& files,
                                                     std::u16string_view bankName) const {
    std::vector<ChipRow> rows;
    if (chip_.size() != kBankBytes) return rows;
    BankBytes chip;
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
