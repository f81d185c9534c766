// A session with the fv1_programmer firmware as a state machine that does
// no I/O: it is given the bytes that arrived and the time, and says which
// bytes to send and when it next needs to be woken. A driver with a blocking
// port (Programmer), a page with promises, or a test on simulated time moves
// it on; the rules for sending again, gaps and silence live here, once.
// Results are codes and values; the front end chooses the words.
//
// Writing goes in pieces of one 32-byte page. The board accepts a piece as
// soon as it has left its receive buffer, so the next piece travels while
// the EEPROM writes the last one; the board reads every page back and
// compares it, so verifying costs no trip over the wire. Never more than the
// board's receive buffer holds is on its way unaccepted, and a piece goes only
// within three of the first one unconfirmed: the one the board writes, the
// one it holds ready and the one on its way. A piece the board refuses as
// damaged, or does not answer, is sent again; the pieces go in order, program
// after program.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "frame.h"
#include "line_job.h"
#include "program_layout.h"

namespace tarvik::board {

extern const unsigned kProtocolVersion;
extern const std::uint8_t kEepromBusAddress;

// The timing of a session. An Uno resets when its port opens and its boot
// loader drops what comes in the first half second or so: hello is sent
// again and again for `helloFor`; nothing that answers within `answerWithin`
// is no programmer. Once it has answered, a request without an answer within
// `resendAfter` is sent again; a programmer silent for `silentAfter` is gone.
struct Timing {
    std::chrono::milliseconds helloEvery{100};
    std::chrono::milliseconds helloFor{3000};
    std::chrono::milliseconds answerWithin{5000};
    std::chrono::milliseconds resendAfter{250};
    std::chrono::milliseconds silentAfter{2000};
};

// What went wrong, one kind each.
namespace problem {
struct NoAnswer {  // nothing answered as the programmer does
    std::size_t strayBytes = 0;
    bool operator==(const NoAnswer&) const = default;
};
struct Version {  // the programmer speaks another protocol version
    unsigned version = 0;
    bool operator==(const Version&) const = default;
};
struct NoEeprom {  // no EEPROM acknowledges at its I2C address
    bool operator==(const NoEeprom&) const = default;
};
struct LineDropped {        // the port failed
    std::u16string reason;  // the system's text, may be empty
    bool operator==(const LineDropped&) const = default;
};
struct Silent {  // the programmer stopped answering
    bool operator==(const Silent&) const = default;
};
struct AnswersMissing {  // one request went unanswered this often while others were answered
    unsigned times = 0;
    bool operator==(const AnswersMissing&) const = default;
};
struct Refused {  // the programmer refused a request as malformed
    std::uint8_t reason = 0;
    bool operator==(const Refused&) const = default;
};
struct EepromSilent {  // the EEPROM stopped acknowledging
    std::uint16_t address = 0;
    bool operator==(const EepromSilent&) const = default;
};
struct WriteFailed {  // the EEPROM refused a data byte
    std::uint16_t address = 0;
    bool operator==(const WriteFailed&) const = default;
};
struct ReadFailed {  // the EEPROM gave fewer bytes than asked
    std::uint16_t address = 0;
    bool operator==(const ReadFailed&) const = default;
};
struct Mismatch {  // a byte read back differs
    std::uint16_t address = 0;
    std::uint8_t read = 0;
    std::uint8_t expected = 0;
    bool operator==(const Mismatch&) const = default;
};
struct Cancelled {  // the caller asked to stop
    bool operator==(const Cancelled&) const = default;
};
}  // namespace problem

using Problem =
    std::variant<problem::NoAnswer, problem::Version, problem::NoEeprom, problem::LineDropped,
                 problem::Silent, problem::AnswersMissing, problem::Refused, problem::EepromSilent,
                 problem::WriteFailed, problem::ReadFailed, problem::Mismatch, problem::Cancelled>;

// What the programmer said in answer to hello.
struct BoardInfo {
    unsigned version = 0;
    bool eeprom = false;
};

struct ConnectResult {
    std::optional<Problem> problem;
    BoardInfo info;
};

// Which programs are in the EEPROM as they were meant: every page confirmed
// written and verified. And which may be incomplete: a page of them was sent
// and not every page confirmed. As the pieces go in order, and only within
// three of the first unconfirmed, those are among three pages in a row: at
// most two programs; none after a cancellation at a program's end.
struct WriteResult {
    std::optional<Problem> problem;
    std::vector<std::size_t> written;
    std::vector<std::size_t> incomplete;
};

struct ReadResult {
    std::optional<Problem> problem;
    std::vector<std::uint8_t> bytes;  // all of the EEPROM, when there is no problem
};

class Engine final : public LineJob {
public:
    explicit Engine(Timing timing = {}) : timing_(timing) {}

    // Each starts a job; the one before must have ended. Connect says hello
    // until the programmer answers: its version must be ours and an EEPROM
    // must acknowledge. Write writes the programs (indices 0 to 7, in
    // ascending order) from the image, each whole, and verifies every byte;
    // it leaves the others alone. Read reads all of the EEPROM.
    void Connect(Time now);
    void Write(const BankBytes& image, const std::vector<std::size_t>& programs, Time now);
    void Read(Time now);

    // A job runs until it ends (LineJob).
    LineSteps Step(Time now, std::span<const std::uint8_t> arrived) override;
    bool Running() const override { return running_; }
    Time WakeAt() const override;

    // Stops the job: connecting at once; writing and reading send nothing
    // new, and end when the pieces on their way are answered.
    void Cancel() override { cancelling_ = true; }
    void LineFailed(std::u16string reason) override;

    // Bytes done of bytes to do, while writing or reading.
    std::size_t done() const override { return done_; }
    std::size_t total() const override { return total_; }

    // What the last job of each kind came to.
    ConnectResult Connected() const { return {problem_, info_}; }
    WriteResult Written() const;
    ReadResult ReadOut() const;

private:
    // One request of a write or a read: its frame, and how far it has come.
    struct Piece {
        enum class State { Waiting, Sent, Accepted, Done, Failed };
        std::vector<std::uint8_t> frame;
        std::uint8_t sequence = 0;
        std::size_t group = 0;  // the program it belongs to
        std::uint16_t address = 0;
        std::size_t bytes = 0;  // of the EEPROM it moves
        State state = State::Waiting;
        bool sent = false;  // may have reached the board
        unsigned sends = 0;
        unsigned unanswered = 0;  // sent again for want of an answer, the board answering others
        Time sentAt{};
    };
    enum class Job { None, Connect, Write, Read };

    void Start(Job job, Time now);
    void Finish(std::optional<Problem> problem);
    std::uint8_t NextSequence();
    void AddPiece(std::uint8_t type, std::span<const std::uint8_t> payload, std::size_t group,
                  std::uint16_t address, std::size_t bytes);

    void TakeHelloAnswer(const Frame& frame, Time now);
    void HelloTimers(Time now);
    void TakeAnswer(const Frame& frame, Time now);
    void PieceTimers(Time now);
    void SendPieces(Time now);
    void Move(Piece& piece, Piece::State state);
    void Fail(Piece& piece, Problem problem);
    void Again(Piece& piece);
    Piece* Find(std::uint8_t sequence);
    // The pieces sent and not all done: from the first not done to the first never sent.
    std::span<Piece> Open();
    std::span<const Piece> Open() const;
    bool Outstanding(const Piece& piece) const;

    Timing timing_;
    FrameDecoder decoder_;
    Time lastByte_{};
    std::uint8_t sequence_ = 0;  // the last one given; they run on across the session
    std::vector<std::uint8_t> out_;

    Job job_ = Job::None;
    bool running_ = false;
    bool cancelling_ = false;
    std::optional<Problem> problem_;

    // Connecting.
    Time nextHello_{};
    Time helloUntil_{};
    Time giveUpAt_{};
    std::size_t strayFrames_ = 0;
    BoardInfo info_;

    // Writing and reading.
    std::vector<Piece> pieces_;
    std::vector<std::size_t> programs_;
    std::vector<std::uint8_t> bytes_;  // read
    std::size_t first_ = 0;            // the first piece not done
    std::size_t next_ = 0;             // the first piece never sent
    std::deque<std::size_t> again_;    // pieces to send again, in order
    std::size_t inFlight_ = 0;         // bytes sent and not accepted
    std::size_t ahead_ = 0;            // pieces sent from the first not done on, at most; 0: any
    std::size_t done_ = 0;
    std::size_t total_ = 0;
    std::optional<Problem> failure_;
    Time heard_{};  // the last answer
};

}  // namespace tarvik::board
