/*
 * Starts and ends Engine's jobs and builds the pieces of a write or a read. Each Step feeds the
 * frame decoder and hands every whole frame to the hello handler or the piece handler for the job.
 * It drops a half frame once the line has been quiet for kFrameGap, then runs the job's timers.
 * Everything to send gathers in out_, which Step returns as one send and empties. WakeAt takes the
 * earliest of the gap, hello and answer deadlines.
 */
#include "engine.h"

#include <algorithm>
#include <utility>

#include "engine_rules.h"
#include "fv1_protocol.h"

namespace tarvik::board {

namespace protocol = fv1_protocol;

const unsigned kProtocolVersion = protocol::kVersion;
const std::uint8_t kEepromBusAddress = protocol::kEepromAddress;

static_assert(kBankBytes == protocol::kEepromBytes, "a bank fills the EEPROM");
// Write copies kPageBytes at a time across a program, so a program that is not whole pages would
// be read past its end.
static_assert(kProgramBytes % protocol::kPageBytes == 0, "a program is whole pages");
static_assert(kBankBytes % protocol::kMaxRead == 0, "the bank is read in whole reads");

namespace {

using namespace std::chrono_literals;
using namespace rules;

constexpr std::size_t Body(std::size_t payload) {
    return protocol::kMinBody + payload;
}

// The answers a write or a read may get; hello's too, late ones from
// connecting.
BodyLengths AnswerLengths(bool reading) {
    // Each length set here is one the decoder is told to expect while the job runs.
    BodyLengths lengths;
    lengths.set(Body(protocol::kHelloAnswerBytes));
    lengths.set(Body(protocol::kRefusedBytes));
    lengths.set(Body(protocol::kResultBytes));
    lengths.set(Body(protocol::kMismatchResultBytes));
    if (reading) {
        lengths.set(Body(protocol::kDataHeaderBytes + protocol::kMaxRead));
    } else {
        lengths.set(Body(protocol::kAcceptedBytes));
    }
    return lengths;
}

}  // namespace

// Clears the per-job state but keeps sequence_ and the decoder, so sequence numbers run on across
// jobs. heard_ is set to now, so silence is counted from the start.
void Engine::Start(Job job, Time now) {
    job_ = job;
    running_ = true;
    cancelling_ = false;
    problem_.reset();
    failure_.reset();
    pieces_.clear();
    again_.clear();
    first_ = next_ = inFlight_ = done_ = total_ = 0;
    heard_ = now;
}

void Engine::Finish(std::optional<Problem> problem) {
    problem_ = std::move(problem);
    running_ = false;
}

std::uint8_t Engine::NextSequence() {
    // 1 to 255 in turn; 0 is hello's.
    sequence_ = static_cast<std::uint8_t>(sequence_ % 255 + 1);
    return sequence_;
}

void Engine::Connect(Time now) {
    Start(Job::Connect, now);
    decoder_.Expect(AnyBodyLength());
    // The first hello goes out on the next Step. The give-up time counts from the connect, not
    // from the last hello.
    nextHello_ = now;
    helloUntil_ = now + timing_.helloFor;
    giveUpAt_ = now + timing_.answerWithin;
    strayFrames_ = 0;
    info_ = {};
}

void Engine::AddPiece(std::uint8_t type, std::span<const std::uint8_t> payload, std::size_t group,
                      std::uint16_t address, std::size_t bytes) {
    // A piece gets its sequence number and its encoded frame once, when built. total_ adds its
    // bytes, which Start had zeroed.
    const std::uint8_t sequence = NextSequence();
    pieces_.push_back({EncodeFrame(type, sequence, payload), sequence, group, address, bytes});
    total_ += bytes;
}

void Engine::Write(const BankBytes& image, const std::vector<std::size_t>& programs, Time now) {
    Start(Job::Write, now);
    decoder_.Expect(AnswerLengths(false));
    programs_ = programs;
    ahead_ = kWritesAhead;
    for (const std::size_t program : programs) {
        for (std::size_t offset = 0; offset < kProgramBytes; offset += protocol::kPageBytes) {
            // Pieces follow the given program order, page by page. For example, program 2's second
            // page starts at 2 × kProgramBytes + kPageBytes.
            const auto address = static_cast<std::uint16_t>(program * kProgramBytes + offset);
            std::vector<std::uint8_t> payload(2);
            protocol::putAddress(payload.data(), address);
            payload.insert(payload.end(), image.begin() + address,
                           image.begin() + address + protocol::kPageBytes);
            AddPiece(protocol::kWrite, payload, program, address, protocol::kPageBytes);
        }
    }
}

void Engine::Read(Time now) {
    Start(Job::Read, now);
    decoder_.Expect(AnswerLengths(true));
    programs_.clear();
    bytes_.assign(kBankBytes, 0);
    ahead_ = 0;  // reads change nothing: as many as the window takes
    for (std::size_t address = 0; address < kBankBytes; address += protocol::kMaxRead) {
        // The first two bytes take the address; the third is the length.
        std::uint8_t payload[3] = {0, 0, protocol::kMaxRead};
        protocol::putAddress(payload, static_cast<std::uint16_t>(address));
        AddPiece(protocol::kRead, payload, address / kProgramBytes,
                 static_cast<std::uint16_t>(address), protocol::kMaxRead);
    }
}

void Engine::LineFailed(std::u16string reason) {
    if (running_) Finish(problem::LineDropped{std::move(reason)});
}

LineSteps Engine::Step(Time now, std::span<const std::uint8_t> arrived) {
    if (!running_) return {};
    if (!arrived.empty()) {
        decoder_.Feed(arrived);
        // Only an arrival moves lastByte_, so the gap is measured from the last byte heard.
        lastByte_ = now;
    }
    for (;;) {
        // A frame may end the job, and then no further frame is taken.
        while (running_) {
            const std::optional<Frame> frame = decoder_.Next();
            if (!frame) break;
            if (job_ == Job::Connect) {
                TakeHelloAnswer(*frame, now);
            } else {
                TakeAnswer(*frame, now);
            }
        }
        // Quiet inside a frame: it was none, or it lost a byte.
        if (!running_ || !decoder_.Pending() || now - lastByte_ < kFrameGap) break;
        // After the drop the decoder is read again, since the bytes after the dropped start may
        // hold whole frames.
        decoder_.DropStart();
    }
    if (running_) {
        if (job_ == Job::Connect) {
            HelloTimers(now);
        } else {
            PieceTimers(now);
            // The timers may end the job, so sending waits on running_.
            if (running_) SendPieces(now);
        }
    }
    LineSteps steps;
    AddSend(steps, out_);
    out_.clear();
    return steps;
}

Time Engine::WakeAt() const {
    Time wake = Time::max();
    // A half frame needs a wake at the end of its gap, even after the job has ended.
    if (decoder_.Pending()) wake = lastByte_ + kFrameGap;
    if (!running_) return wake;
    if (job_ == Job::Connect) {
        // Once helloUntil_ has passed, no hello is due and only the give-up time is left.
        return std::min(wake,
                        nextHello_ < helloUntil_ ? std::min(nextHello_, giveUpAt_) : giveUpAt_);
    }
    if (failure_) return std::min(wake, heard_ + timing_.resendAfter);
    wake = std::min(wake, heard_ + timing_.silentAfter);
    for (const Piece& piece : Open()) {
        // Only a piece that is Sent or Accepted has a resend deadline.
        if (piece.state == Piece::State::Sent || piece.state == Piece::State::Accepted) {
            wake = std::min(wake, piece.sentAt + timing_.resendAfter);
        }
    }
    return wake;
}

// Connecting.

void Engine::TakeHelloAnswer(const Frame& frame, Time now) {
    const std::uint8_t length = frame.PayloadLength();
    // Only while hellos are still going out. After that, a refusal counts as a stray frame.
    if (frame.type == protocol::kRefused && now < helloUntil_) {
        nextHello_ = now;  // a hello that came damaged: at once again
        return;
    }
    protocol::HelloAnswer answer{};
    if (frame.type != protocol::kHelloAnswer ||
        !protocol::decodeHelloAnswer(frame.payload.data(), length, answer)) {
        // Counted with the decoder's discarded bytes into NoAnswer.
        ++strayFrames_;
        return;
    }
    // Recorded before the check, so Connected reports the programmer's version even when it
    // differs.
    info_.version = answer.version;
    if (answer.version != protocol::kVersion) return Finish(problem::Version{answer.version});
    info_.eeprom = (answer.flags & protocol::kFlagEeprom) != 0;
    if (!info_.eeprom) return Finish(problem::NoEeprom{});
    Finish(std::nullopt);
}

void Engine::HelloTimers(Time now) {
    // A cancel while connecting ends the job on the next Step.
    if (cancelling_) return Finish(problem::Cancelled{});
    if (now >= giveUpAt_) {
        return Finish(problem::NoAnswer{decoder_.discarded() + strayFrames_});
    }
    if (now >= nextHello_ && nextHello_ < helloUntil_) {
        const std::vector<std::uint8_t> hello = EncodeFrame(protocol::kHello, 0, {});
        out_.insert(out_.end(), hello.begin(), hello.end());
        // Due helloEvery after the last one, but at least half that from now, so a late Step sends
        // no burst to catch up. With helloEvery at 100 ms and a hello due at 100 sent at 250, the
        // next is max(200, 300) = 300.
        nextHello_ = std::max(nextHello_ + timing_.helloEvery, now + timing_.helloEvery / 2);
    }
}

}  // namespace tarvik::board
