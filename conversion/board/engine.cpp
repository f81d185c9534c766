#include "engine.h"

#include <algorithm>
#include <utility>

#include "fv1_protocol.h"

namespace tarvik::board {

namespace protocol = fv1_protocol;

const unsigned kProtocolVersion = protocol::kVersion;
const std::uint8_t kEepromBusAddress = protocol::kEepromAddress;

static_assert(kBankBytes == protocol::kEepromBytes, "a bank fills the EEPROM");
static_assert(kProgramBytes % protocol::kPageBytes == 0, "a program is whole pages");
static_assert(kBankBytes % protocol::kMaxRead == 0, "the bank is read in whole reads");

namespace {

using namespace std::chrono_literals;

// Inside a frame, the line quiet for this long ends it: its start was not
// one, or a byte of it was lost. The board keeps the same rule.
constexpr std::chrono::milliseconds kFrameGap{protocol::kByteGapMs};

// A request unanswered this often while the board answers others: its
// answers go missing.
constexpr unsigned kMostUnanswered = 4;

// A write goes only within this many pages of the first one unconfirmed:
// the page the board writes, the one it holds ready and the one on its way.
// Three pages in a row touch at most two programs.
constexpr std::size_t kWritesAhead = 3;
static_assert(kWritesAhead <= kProgramBytes / protocol::kPageBytes + 1);

constexpr std::size_t Body(std::size_t payload) {
    return protocol::kMinBody + payload;
}

// The answers a write or a read may get; hello's too, late ones from
// connecting.
BodyLengths AnswerLengths(bool reading) {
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

std::uint8_t Length(const std::vector<std::uint8_t>& payload) {
    return static_cast<std::uint8_t>(payload.size());
}

// A result that is not success, as a problem.
Problem Failure(const protocol::Result& result) {
    switch (result.status) {
        case protocol::kStatusNoAnswer:
            return problem::EepromSilent{result.address};
        case protocol::kStatusWriteFailed:
            return problem::WriteFailed{result.address};
        case protocol::kStatusReadFailed:
            return problem::ReadFailed{result.address};
        case protocol::kStatusMismatch:
            return problem::Mismatch{result.wrongAddress, result.read, result.expected};
        default:
            return problem::Refused{};
    }
}

}  // namespace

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
    nextHello_ = now;
    helloUntil_ = now + timing_.helloFor;
    giveUpAt_ = now + timing_.answerWithin;
    strayFrames_ = 0;
    info_ = {};
}

void Engine::AddPiece(std::uint8_t type, std::span<const std::uint8_t> payload, std::size_t group,
                      std::uint16_t address, std::size_t bytes) {
    const std::uint8_t sequence = NextSequence();
    pieces_.push_back({EncodeFrame(type, sequence, payload), sequence, group, address, bytes});
    total_ += bytes;
}

void Engine::Write(const Image& image, const std::vector<std::size_t>& programs, Time now) {
    Start(Job::Write, now);
    decoder_.Expect(AnswerLengths(false));
    programs_ = programs;
    ahead_ = kWritesAhead;
    for (const std::size_t program : programs) {
        for (std::size_t offset = 0; offset < kProgramBytes; offset += protocol::kPageBytes) {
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
        std::uint8_t payload[3] = {0, 0, protocol::kMaxRead};
        protocol::putAddress(payload, static_cast<std::uint16_t>(address));
        AddPiece(protocol::kRead, payload, address / kProgramBytes,
                 static_cast<std::uint16_t>(address), protocol::kMaxRead);
    }
}

void Engine::LineFailed(std::u16string reason) {
    if (running_) Finish(problem::LineDropped{std::move(reason)});
}

std::vector<std::uint8_t> Engine::Step(Time now, std::span<const std::uint8_t> arrived) {
    if (!running_) return {};
    if (!arrived.empty()) {
        decoder_.Feed(arrived);
        lastByte_ = now;
    }
    for (;;) {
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
        decoder_.DropStart();
    }
    if (running_) {
        if (job_ == Job::Connect) {
            HelloTimers(now);
        } else {
            PieceTimers(now);
            if (running_) SendPieces(now);
        }
    }
    return std::exchange(out_, {});
}

Time Engine::WakeAt() const {
    Time wake = Time::max();
    if (decoder_.Pending()) wake = lastByte_ + kFrameGap;
    if (!running_) return wake;
    if (job_ == Job::Connect) {
        return std::min(wake,
                        nextHello_ < helloUntil_ ? std::min(nextHello_, giveUpAt_) : giveUpAt_);
    }
    if (failure_) return std::min(wake, heard_ + timing_.resendAfter);
    wake = std::min(wake, heard_ + timing_.silentAfter);
    for (const Piece& piece : Open()) {
        if (piece.state == Piece::State::Sent || piece.state == Piece::State::Accepted) {
            wake = std::min(wake, piece.sentAt + timing_.resendAfter);
        }
    }
    return wake;
}

// Connecting.

void Engine::TakeHelloAnswer(const Frame& frame, Time now) {
    const std::uint8_t length = Length(frame.payload);
    if (frame.type == protocol::kRefused && now < helloUntil_) {
        nextHello_ = now;  // a hello that came damaged: at once again
        return;
    }
    protocol::HelloAnswer answer{};
    if (frame.type != protocol::kHelloAnswer ||
        !protocol::decodeHelloAnswer(frame.payload.data(), length, answer)) {
        ++strayFrames_;
        return;
    }
    info_.version = answer.version;
    if (answer.version != protocol::kVersion) return Finish(problem::Version{answer.version});
    info_.eeprom = (answer.flags & protocol::kFlagEeprom) != 0;
    if (!info_.eeprom) return Finish(problem::NoEeprom{});
    Finish(std::nullopt);
}

void Engine::HelloTimers(Time now) {
    if (cancelling_) return Finish(problem::Cancelled{});
    if (now >= giveUpAt_) {
        return Finish(problem::NoAnswer{decoder_.discarded() + strayFrames_});
    }
    if (now >= nextHello_ && nextHello_ < helloUntil_) {
        const std::vector<std::uint8_t> hello = EncodeFrame(protocol::kHello, 0, {});
        out_.insert(out_.end(), hello.begin(), hello.end());
        nextHello_ = std::max(nextHello_ + timing_.helloEvery, now + timing_.helloEvery / 2);
    }
}

// Writing and reading.

bool Engine::Outstanding(const Piece& piece) const {
    return piece.sent && piece.state != Piece::State::Done && piece.state != Piece::State::Failed;
}

// The piece an answer is for: among those sent and not done, which span far
// fewer than 255 sequence numbers.
Engine::Piece* Engine::Find(std::uint8_t sequence) {
    for (Piece& piece : Open()) {
        if (Outstanding(piece) && piece.sequence == sequence) return &piece;
    }
    return nullptr;
}

std::span<Engine::Piece> Engine::Open() {
    return std::span(pieces_).subspan(first_, next_ - first_);
}

std::span<const Engine::Piece> Engine::Open() const {
    return std::span(pieces_).subspan(first_, next_ - first_);
}

// A piece sent and not accepted takes room in the board's receive buffer
// until it leaves that state.
void Engine::Move(Piece& piece, Piece::State state) {
    if (piece.state == Piece::State::Sent) inFlight_ -= piece.frame.size();
    piece.state = state;
}

// Puts a piece back in line, in its order among those waiting.
void Engine::Again(Piece& piece) {
    Move(piece, Piece::State::Waiting);
    const auto index = static_cast<std::size_t>(&piece - pieces_.data());
    again_.insert(std::upper_bound(again_.begin(), again_.end(), index), index);
}

// After a failure nothing more is sent, and the answers to the pieces on
// their way are awaited: the board finishes one it has begun and refuses the
// others, so that each piece is known written or not.
void Engine::Fail(Piece& piece, Problem problem) {
    Move(piece, Piece::State::Failed);
    if (!failure_) failure_ = std::move(problem);
    again_.clear();
}

void Engine::TakeAnswer(const Frame& frame, Time now) {
    const std::uint8_t length = Length(frame.payload);
    const std::uint8_t* const payload = frame.payload.data();
    Piece* const piece = Find(frame.sequence);
    switch (frame.type) {
        case protocol::kRefused: {
            std::uint8_t reason = 0;
            if (!protocol::decodeRefused(payload, length, reason)) return;
            heard_ = now;
            if (reason == protocol::kReasonChecksum || reason == protocol::kReasonIncomplete ||
                reason == protocol::kReasonLength) {
                // A damaged frame: the board dropped it and all after it
                // until the line went quiet. What it has not accepted goes
                // again.
                if (failure_) return;
                for (Piece& each : Open()) {
                    if (each.state == Piece::State::Sent) Again(each);
                }
                return;
            }
            if (reason == protocol::kReasonHalted && piece != nullptr) {
                // Not written: the board writes nothing after a failure.
                Move(*piece, Piece::State::Waiting);
                if (piece->sends == 1) piece->sent = false;
                return;
            }
            if (piece == nullptr && frame.sequence != 0) return;  // an answer to something done
            return Finish(problem::Refused{reason});
        }
        case protocol::kAccepted:
            if (piece == nullptr || length != protocol::kAcceptedBytes) return;
            heard_ = now;
            if (piece->state == Piece::State::Sent) Move(*piece, Piece::State::Accepted);
            return;
        case protocol::kResult: {
            protocol::Result result{};
            if (piece == nullptr || !protocol::decodeResult(payload, length, result) ||
                result.address != piece->address) {
                return;
            }
            heard_ = now;
            if (job_ == Job::Write && result.status == protocol::kStatusOk) break;
            return Fail(*piece, Failure(result));
        }
        case protocol::kData: {
            protocol::DataHeader header{};
            if (job_ != Job::Read || piece == nullptr ||
                !protocol::decodeData(payload, length, header) ||
                header.address != piece->address ||
                std::size_t{length} - protocol::kDataHeaderBytes != piece->bytes) {
                return;
            }
            heard_ = now;
            std::copy(frame.payload.begin() + protocol::kDataHeaderBytes, frame.payload.end(),
                      bytes_.begin() + piece->address);
            break;
        }
        default:
            return;  // a late hello answer, say
    }
    Move(*piece, Piece::State::Done);
    done_ += piece->bytes;
}

void Engine::PieceTimers(Time now) {
    while (first_ < next_ && pieces_[first_].state == Piece::State::Done) ++first_;
    const std::span<const Piece> open = Open();
    const bool outstanding =
        std::any_of(open.begin(), open.end(), [this](const Piece& p) { return Outstanding(p); });
    const bool more = next_ < pieces_.size() && !cancelling_ && !failure_;
    if (!outstanding && !more) {
        if (failure_) return Finish(failure_);
        return Finish(cancelling_ ? std::optional<Problem>(problem::Cancelled{}) : std::nullopt);
    }
    if (failure_) {
        // No more answers: what is unanswered may be written.
        if (now >= heard_ + timing_.resendAfter) Finish(failure_);
        return;
    }
    if (now >= heard_ + timing_.silentAfter) return Finish(problem::Silent{});
    for (Piece& piece : Open()) {
        if ((piece.state == Piece::State::Sent || piece.state == Piece::State::Accepted) &&
            now >= piece.sentAt + timing_.resendAfter) {
            // The board answered since: this answer went missing, not the board.
            if (heard_ > piece.sentAt) ++piece.unanswered;
            if (piece.unanswered >= kMostUnanswered) {
                return Finish(problem::AnswersMissing{piece.unanswered});
            }
            Again(piece);
        }
    }
}

// Sends what may go: pieces to send again first, then new ones; never more
// unaccepted bytes on their way than the board's receive buffer holds.
void Engine::SendPieces(Time now) {
    for (;;) {
        while (!again_.empty() && pieces_[again_.front()].state != Piece::State::Waiting) {
            again_.pop_front();  // answered meanwhile
        }
        std::size_t index = next_;
        if (!again_.empty()) {
            index = again_.front();
        } else if (next_ == pieces_.size() || cancelling_ || failure_ ||
                   (ahead_ != 0 && next_ >= first_ + ahead_)) {
            return;
        }
        Piece& piece = pieces_[index];
        if (inFlight_ + piece.frame.size() > protocol::kReceiveWindow) return;
        out_.insert(out_.end(), piece.frame.begin(), piece.frame.end());
        piece.state = Piece::State::Sent;
        piece.sent = true;
        ++piece.sends;
        piece.sentAt = now;
        inFlight_ += piece.frame.size();
        if (!again_.empty() && again_.front() == index) {
            again_.pop_front();
        } else {
            ++next_;
        }
    }
}

WriteResult Engine::Written() const {
    WriteResult result{problem_, {}, {}};
    for (const std::size_t program : programs_) {
        bool all = true;
        bool some = false;
        for (const Piece& piece : pieces_) {
            if (piece.group != program) continue;
            all = all && piece.state == Piece::State::Done;
            some = some || piece.sent;
        }
        if (all) {
            result.written.push_back(program);
        } else if (some) {
            result.incomplete.push_back(program);
        }
    }
    return result;
}

ReadResult Engine::ReadOut() const {
    ReadResult result{problem_, {}};
    if (!problem_) result.bytes = bytes_;
    return result;
}

}  // namespace tarvik::board
