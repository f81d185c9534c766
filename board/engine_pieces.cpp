// The engine's writing and reading: pieces sent within the board's receive
// window, answered, sent again, and the account of what came of them.
#include <algorithm>
#include <utility>

#include "engine.h"
#include "engine_rules.h"
#include "fv1_protocol.h"

namespace tarvik::board {

namespace protocol = fv1_protocol;

namespace {

using namespace rules;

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
    const std::uint8_t length = frame.PayloadLength();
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
