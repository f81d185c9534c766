/*
 * Runs an STK500 version 1 upload as a state machine that does no I/O. The constructor folds the
 * firmware's bytes into 128-byte pages below the boot section. Start resets the state and begins
 * the first try. Each Step then moves the stage on through Sync, Settle, Signature, ProgMode,
 * Write, Read and Leave. Requests, resets and rate changes pile up in steps_, which every Step
 * hands back and empties. WakeAt names the current stage's deadline. Finish is the one way out,
 * and it puts the line back at the first rate unless the port failed.
 */
#include "boot_loader.h"

#include <algorithm>
#include <map>
#include <utility>

namespace tarvik::board {

// The three bytes that TakeAnswer compares with the answer to a read-sign request.
const std::array<std::uint8_t, 3> kUnoSignature{0x1E, 0x95, 0x0F};
// The constructor records the first firmware byte at or above this address. Start then ends the
// upload with BootSection before any reset is asked for.
const std::uint16_t kBootSectionStart = 0x7E00;

namespace {

// The few words of STK500 version 1 an upload needs.
namespace stk {
// Every request ends with kEndOfRequest. Every complete answer starts with kInSync and ends with
// kOk, and TakeAnswer checks both ends.
constexpr std::uint8_t kInSync = 0x14;
constexpr std::uint8_t kOk = 0x10;
constexpr std::uint8_t kEndOfRequest = 0x20;  // Sync_CRC_EOP
constexpr std::uint8_t kGetSync = 0x30;
constexpr std::uint8_t kEnterProgMode = 0x50;
constexpr std::uint8_t kLeaveProgMode = 0x51;
constexpr std::uint8_t kLoadAddress = 0x55;
constexpr std::uint8_t kProgPage = 0x64;
constexpr std::uint8_t kReadPage = 0x74;
constexpr std::uint8_t kReadSign = 0x75;
constexpr std::uint8_t kFlash = 'F';
}  // namespace stk

}  // namespace

// Counts every byte of every part as given, including any at or above the boot section. The pages
// may hold more, since each gap is padded to a whole page.
std::size_t DataBytesOf(std::span<const FlashBytes> firmware) {
    std::size_t count = 0;
    for (const FlashBytes& part : firmware) count += part.bytes.size();
    return count;
}

UploadEngine::UploadEngine(std::span<const FlashBytes> firmware, UploadTiming timing)
    : timing_(timing), dataBytes_(DataBytesOf(firmware)) {
    std::map<std::uint16_t, std::size_t> pageAt;  // page address to index, in order
    // The map keeps pages sorted by address, so pages_ comes out in ascending order. A page
    // touched by several parts is built once, and a later byte at the same address overwrites an
    // earlier one.
    std::map<std::uint16_t, std::array<std::uint8_t, kPageBytes>> pages;
    for (const FlashBytes& part : firmware) {
        for (std::size_t i = 0; i < part.bytes.size(); ++i) {
            // Counting in size_t keeps a part that runs past 0xFFFF from wrapping below the boot
            // section; such bytes are caught by the check that follows.
            const std::size_t address = part.address + i;
            if (address >= kBootSectionStart) {
                // Only the first such byte, in the parts' order, is kept. Every byte at or above
                // the boot section is skipped, so no page lies there.
                if (!beyond_) beyond_ = static_cast<std::uint16_t>(address);
                continue;
            }
            // For example, address 0x0105 falls in page 0x0100 at offset 5.
            const auto page = static_cast<std::uint16_t>(address - address % kPageBytes);
            auto [at, added] = pages.try_emplace(page);
            if (added) at->second.fill(0xFF);  // what an erased flash holds
            at->second[address % kPageBytes] = part.bytes[i];
        }
    }
    for (const auto& [address, bytes] : pages) pages_.push_back(Page{address, bytes});
}

// Resets every per-upload field, so an engine can be started again. lineBaud_ is set to the first
// rate because the caller opens the line there.
void UploadEngine::Start(Time now) {
    problem_.reset();
    running_ = true;
    done_ = 0;
    page_ = 0;
    resets_ = 0;
    flashTouched_ = false;
    lineBaud_ = kBauds.front();
    steps_.clear();
    if (beyond_) return Finish(upload_problem::BootSection{*beyond_});
    giveUpAt_ = now + timing_.giveUpAfter;
    baudIndex_ = kBauds.size() - 1;  // NextTry starts with the first
    NextTry(now);
}

// Only a change of rate becomes a step, so lineBaud_ must follow what the steps already asked for.
// A try at the line's current rate adds just a Reset.
void UploadEngine::SetRate(unsigned baud) {
    if (baud == lineBaud_) return;
    lineBaud_ = baud;
    steps_.emplace_back(line_step::SetRate{baud});
}

// The line at the try's rate, then the board reset into its boot loader.
void UploadEngine::NextTry(Time now) {
    // With two rates the index alternates. Start sets it to 1, so the first try runs at 115200 and
    // the second at 57600.
    baudIndex_ = (baudIndex_ + 1) % kBauds.size();
    SetRate(kBauds[baudIndex_]);
    steps_.emplace_back(line_step::Reset{});
    ++resets_;
    stage_ = Stage::Sync;
    // Capped so that no try outlasts the upload. With the default timing, tries begin at 0, 2500,
    // 5000 and 7500 ms, and at 10000 ms Sync gives up instead of starting a fifth.
    tryUntil_ = std::min(now + timing_.tryFor, giveUpAt_);
    nextSync_ = now;
    // Dropped so that bytes heard at the last try's rate are not matched.
    answer_.clear();
}

void UploadEngine::Finish(std::optional<UploadProblem> problem) {
    problem_ = std::move(problem);
    running_ = false;
    stage_ = Stage::Idle;
    // A line that failed takes no steps; any other goes back to its rate.
    if (!problem_ || !std::holds_alternative<upload_problem::LineDropped>(*problem_)) {
        SetRate(kBauds.front());
    }
}

// Acts only while running, so a later Cancel keeps the first reason.
void UploadEngine::Cancel() {
    if (running_) Finish(upload_problem::Cancelled{});
}

void UploadEngine::LineFailed(std::u16string reason) {
    if (running_) Finish(upload_problem::LineDropped{std::move(reason)});
}

std::vector<std::uint8_t> UploadEngine::LoadAddress(std::uint16_t address) {
    // For example, byte address 0x0100 is word 0x0080, sent low byte 0x80 first and then high byte
    // 0x00.
    const auto word = static_cast<std::uint16_t>(address / 2);  // the flash counts in words
    return {stk::kLoadAddress, static_cast<std::uint8_t>(word & 0xFF),
            static_cast<std::uint8_t>(word >> 8), stk::kEndOfRequest};
}

// Replaces the answer buffer and the expected length and restarts the deadline, so only one
// request, or one address-and-page pair, is awaited at a time.
void UploadEngine::Request(Stage stage, std::vector<std::uint8_t> bytes, std::size_t answerBytes,
                           Time now) {
    stage_ = stage;
    AddSend(steps_, bytes);
    answer_.clear();
    answerBytes_ = answerBytes;
    answerBy_ = now + timing_.answerWithin;
}

// The page's address and its request, sent together: two answers come back.
void UploadEngine::RequestPage(Time now) {
    // page_ is below pages_.size() here, because TakeAnswer never calls this with no pages.
    const Page& page = pages_[page_];
    std::vector<std::uint8_t> bytes = LoadAddress(page.address);
    const bool writing = stage_ == Stage::Write;
    // The length is sent big-endian: 128 goes as 0x00 then 0x80.
    bytes.insert(bytes.end(), {writing ? stk::kProgPage : stk::kReadPage,
                               static_cast<std::uint8_t>(kPageBytes >> 8),
                               static_cast<std::uint8_t>(kPageBytes & 0xFF), stk::kFlash});
    if (writing) bytes.insert(bytes.end(), page.bytes.begin(), page.bytes.end());
    bytes.push_back(stk::kEndOfRequest);
    // Set once a write is queued, before any answer, since its bytes may reach the board. A write
    // expects 4 bytes back; a read expects 3 + 128 + 1 = 132.
    flashTouched_ = flashTouched_ || writing;
    // INSYNC OK for the address; INSYNC, the page if read, OK for the request.
    Request(stage_, std::move(bytes), writing ? 4 : 3 + kPageBytes + 1, now);
}

LineSteps UploadEngine::Step(Time now, std::span<const std::uint8_t> arrived) {
    // After the end, Step hands over whatever Finish left, such as the step back to the first
    // rate.
    if (!running_) return std::exchange(steps_, {});
    switch (stage_) {
        case Stage::Sync: {
            // Any answer to a sync will do; what came before it is noise.
            answer_.insert(answer_.end(), arrived.begin(), arrived.end());
            const std::uint8_t synced[] = {stk::kInSync, stk::kOk};
            if (std::search(answer_.begin(), answer_.end(), std::begin(synced), std::end(synced)) !=
                answer_.end()) {
                stage_ = Stage::Settle;
                settleUntil_ = now + timing_.settle;
                break;
            }
            // Keeps only the last byte, so a kInSync at the end of one read still pairs with a kOk
            // at the start of the next, and the buffer never grows.
            if (!answer_.empty()) answer_.erase(answer_.begin(), answer_.end() - 1);
            // Checked before NextTry, so that no reset is asked for after the deadline.
            if (now >= giveUpAt_) {
                Finish(upload_problem::NoBootLoader{});
                break;
            }
            // NextTry moves nextSync_ to now, so the new try's first sync goes out in this same
            // call, after its Reset.
            if (now >= tryUntil_) NextTry(now);
            if (now >= nextSync_) {
                const std::uint8_t sync[] = {stk::kGetSync, stk::kEndOfRequest};
                AddSend(steps_, sync);
                nextSync_ = now + timing_.syncEvery;
            }
            break;
        }
        case Stage::Settle:
            // Answers to the syncs before: passed over until the line is quiet.
            if (!arrived.empty()) settleUntil_ = now + timing_.settle;
            if (now >= settleUntil_) {
                // The answer is INSYNC, the three signature bytes, then OK.
                Request(Stage::Signature, {stk::kReadSign, stk::kEndOfRequest}, 5, now);
            }
            break;
        case Stage::Idle:
            break;
        // Covers the request stages. Bytes gather until there are at least answerBytes_. More than
        // that is rejected by TakeAnswer as Garbled, and the deadline matters only while the
        // answer is short.
        default:
            answer_.insert(answer_.end(), arrived.begin(), arrived.end());
            if (answer_.size() >= answerBytes_) {
                TakeAnswer(now);
            } else if (now >= answerBy_) {
                Finish(upload_problem::Silent{});
            }
            break;
    }
    return std::exchange(steps_, {});
}

void UploadEngine::TakeAnswer(Time now) {
    // Every answer is INSYNC, what was asked for, OK; a page's address and
    // its request give two.
    const std::size_t size = answer_.size();
    // In a pair, the address's INSYNC OK comes first, so bytes 1 and 2 must be OK and INSYNC. A
    // write's answer is 14 10 14 10.
    const bool pair = stage_ == Stage::Write || stage_ == Stage::Read;
    if (size != answerBytes_ || answer_.front() != stk::kInSync || answer_.back() != stk::kOk ||
        (pair && (answer_[1] != stk::kOk || answer_[2] != stk::kInSync))) {
        return Finish(upload_problem::Garbled{});
    }
    switch (stage_) {
        case Stage::Signature: {
            const std::array<std::uint8_t, 3> signature{answer_[1], answer_[2], answer_[3]};
            if (signature != kUnoSignature) return Finish(upload_problem::Signature{signature});
            return Request(Stage::ProgMode, {stk::kEnterProgMode, stk::kEndOfRequest}, 2, now);
        }
        case Stage::ProgMode:
            // Falls through to the code after the switch, which asks for the first page.
            stage_ = Stage::Write;
            break;
        case Stage::Write:
            // Counts whole pages, so after the reads it reaches total(), 2 × pages × 128.
            done_ += kPageBytes;
            if (++page_ == pages_.size()) {
                stage_ = Stage::Read;
                // The code after the switch then sends the first read.
                page_ = 0;
            }
            break;
        case Stage::Read: {
            const Page& page = pages_[page_];
            // The page starts at offset 3, past INSYNC OK INSYNC.
            if (!std::equal(page.bytes.begin(), page.bytes.end(), answer_.begin() + 3)) {
                return Finish(upload_problem::Mismatch{page.address});
            }
            done_ += kPageBytes;
            if (++page_ == pages_.size()) {
                return Request(Stage::Leave, {stk::kLeaveProgMode, stk::kEndOfRequest}, 2, now);
            }
            break;
        }
        case Stage::Leave:
            return Finish(std::nullopt);
        default:
            return;
    }
    // An empty firmware goes straight from programming mode to leaving it, because RequestPage
    // needs a page.
    if (pages_.empty()) {
        return Request(Stage::Leave, {stk::kLeaveProgMode, stk::kEndOfRequest}, 2, now);
    }
    RequestPage(now);
}

Time UploadEngine::WakeAt() const {
    switch (stage_) {
        case Stage::Idle:
            return Time::max();
        case Stage::Sync:
            // Every Step in Sync checks all three of these times.
            return std::min({nextSync_, tryUntil_, giveUpAt_});
        case Stage::Settle:
            return settleUntil_;
        default:
            return answerBy_;
    }
}

}  // namespace tarvik::board
