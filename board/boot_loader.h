// The Uno's boot loader side of an upload (STK500 version 1, as Optiboot
// speaks it at 115200 baud and the older boot loader at 57600) as a LineJob
// (line_job.h), like Engine: it is given the bytes that arrived and the
// time, and says what to do to the line: which bytes to send, at which baud
// rate, and when to reset the board; and when it next needs to be woken.
//
// An upload resets the board, finds the boot loader by syncing with it (it
// drops what arrives while it blinks its LED after a reset, so syncs go one
// at a time until one is answered), checks the chip's signature, writes the
// firmware page by page, reads every page back and compares it, and leaves
// the boot loader, which then starts the firmware. Only the pages that hold
// the firmware's bytes are written; the boot loader's own section is never
// touched.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "line_job.h"

namespace tarvik::board {

// The chip the boot loader must run on: an ATmega328P.
extern const std::array<std::uint8_t, 3> kUnoSignature;
// Where the Uno's boot loader begins: the firmware must end below it.
extern const std::uint16_t kBootSectionStart;

// Some of the firmware's bytes, from an address on.
struct FlashBytes {
    std::uint16_t address = 0;
    std::span<const std::uint8_t> bytes;
};

// How many data bytes the firmware's parts hold: what an install reports.
std::size_t DataBytesOf(std::span<const FlashBytes> firmware);

// The timing of an upload. Each try resets the board and syncs with the
// boot loader at one baud rate for `tryFor`, a sync every `syncEvery`; the
// tries go 115200, 57600, 115200, ... until `giveUpAfter`. Once synced, what
// arrives until `settle` passes quiet is an answer to an earlier sync; a
// request unanswered within `answerWithin` means the boot loader is gone.
struct UploadTiming {
    std::chrono::milliseconds syncEvery{500};
    std::chrono::milliseconds tryFor{2500};
    std::chrono::milliseconds giveUpAfter{10000};
    std::chrono::milliseconds settle{60};
    std::chrono::milliseconds answerWithin{500};
};

// What went wrong, one kind each.
namespace upload_problem {
struct NoBootLoader {  // nothing answered a sync
    bool operator==(const NoBootLoader&) const = default;
};
struct Signature {  // another chip
    std::array<std::uint8_t, 3> bytes{};
    bool operator==(const Signature&) const = default;
};
struct Mismatch {               // a page read back differs from what was written
    std::uint16_t address = 0;  // the page's flash address
    bool operator==(const Mismatch&) const = default;
};
struct Silent {  // the boot loader stopped answering
    bool operator==(const Silent&) const = default;
};
struct Garbled {  // it answered out of step with the protocol
    bool operator==(const Garbled&) const = default;
};
struct BootSection {  // the firmware reaches into the boot loader's section
    std::uint16_t address = 0;
    bool operator==(const BootSection&) const = default;
};
struct LineDropped {        // the port failed
    std::u16string reason;  // the system's text, may be empty
    bool operator==(const LineDropped&) const = default;
};
struct Cancelled {  // the caller asked to stop
    bool operator==(const Cancelled&) const = default;
};
}  // namespace upload_problem

using UploadProblem =
    std::variant<upload_problem::NoBootLoader, upload_problem::Signature, upload_problem::Mismatch,
                 upload_problem::Silent, upload_problem::Garbled, upload_problem::BootSection,
                 upload_problem::LineDropped, upload_problem::Cancelled>;

class UploadEngine final : public LineJob {
public:
    // The baud rates tried, in turn: Optiboot's, then the older boot loader's.
    static constexpr std::array<unsigned, 2> kBauds{115200, 57600};
    // The flash page of an ATmega328P: what one request writes.
    static constexpr std::size_t kPageBytes = 128;

    // The firmware's bytes; they must stay while the engine lives.
    explicit UploadEngine(std::span<const FlashBytes> firmware, UploadTiming timing = {});

    // Starts the upload, on a line at the rate it opened at (the first of
    // kBauds); then Step it until it stops running (LineJob). Each try at a
    // baud rate sets the line to it and resets the board first; the upload's
    // last steps put the line back at the rate it opened at.
    void Start(Time now);
    LineSteps Step(Time now, std::span<const std::uint8_t> arrived) override;
    bool Running() const override { return running_; }
    Time WakeAt() const override;

    // Stops at once; the boot loader starts the firmware by itself after a
    // second without requests, and a new upload resets it again.
    void Cancel() override;
    void LineFailed(std::u16string reason) override;

    // The firmware's data bytes, and the bytes written and read back of
    // those to write and read (whole pages).
    std::size_t dataBytes() const { return dataBytes_; }
    std::size_t done() const override { return done_; }
    std::size_t total() const override { return 2 * pages_.size() * kPageBytes; }
    // How many resets this upload asked for.
    unsigned resets() const { return resets_; }
    // Whether a page was sent to be written: from then on until the upload
    // ends well, the flash holds no whole firmware.
    bool flashTouched() const { return flashTouched_; }

    // Why it ended, or nothing when the firmware is on the board, verified,
    // and the boot loader has been left.
    const std::optional<UploadProblem>& problem() const { return problem_; }

private:
    struct Page {
        std::uint16_t address = 0;
        std::array<std::uint8_t, kPageBytes> bytes{};
    };
    enum class Stage { Idle, Sync, Settle, Signature, ProgMode, Write, Read, Leave };

    void Finish(std::optional<UploadProblem> problem);
    void NextTry(Time now);
    void SetRate(unsigned baud);
    void Request(Stage stage, std::vector<std::uint8_t> bytes, std::size_t answerBytes, Time now);
    void RequestPage(Time now);
    void TakeAnswer(Time now);
    static std::vector<std::uint8_t> LoadAddress(std::uint16_t address);

    UploadTiming timing_;
    std::vector<Page> pages_;
    std::size_t dataBytes_ = 0;
    std::optional<std::uint16_t> beyond_;  // a byte in the boot section

    bool running_ = false;
    std::optional<UploadProblem> problem_;
    Stage stage_ = Stage::Idle;
    std::size_t baudIndex_ = 0;
    unsigned lineBaud_ = kBauds.front();  // the rate the steps left the line at
    unsigned resets_ = 0;
    bool flashTouched_ = false;
    Time giveUpAt_{};
    Time tryUntil_{};
    Time nextSync_{};
    Time settleUntil_{};
    Time answerBy_{};
    LineSteps steps_;
    std::vector<std::uint8_t> answer_;  // what arrived for the request on its way
    std::size_t answerBytes_ = 0;
    std::size_t page_ = 0;
    std::size_t done_ = 0;
};

}  // namespace tarvik::board
