/*
 * Drives the programmer firmware over a serial port. Connect repeats hello until a matching hello
 * answer arrives. Write and Read cut their work into pieces, one page per write request and
 * kMaxRead bytes per read request, and hand them to a Batch that sends them and tracks each one's
 * state. Each operation gives the Batch an Answer lambda that turns a received frame into an
 * Effect on its piece. Frames arrive through Receive, which feeds port bytes into the decoder_
 * shared by all calls, and a PortError thrown on the way becomes a LineDropped problem.
 */
#include "programmer.h"

#include <algorithm>
#include <deque>
#include <utility>

namespace tarvik::board {

using TimePoint = std::chrono::steady_clock::time_point;

// What a batch needs of the session: the time, the port, the frames.
struct Link {
    Clock now;
    std::function<void(const std::vector<std::uint8_t>&)> write;
    // Waits until the given deadline and appends the frames that came; false means none arrived by
    // then.
    std::function<bool(TimePoint, std::vector<Frame>&)> receive;
    Timing timing;
};

namespace {

using Kind = Problem::Kind;

// One request of a batch: its frame, and how far it has come.
struct Piece {
    // Waiting means off the wire (never sent, or put back in line); Sent is on the wire and
    // counted in inFlight_; Accepted means the board took it in but has not yet given a result;
    // Done and Failed are final.
    enum class State { Waiting, Sent, Accepted, Done, Failed };

    std::vector<std::uint8_t> frame;
    std::uint8_t sequence = 0;
    std::size_t group = 0;  // the program it belongs to
    std::uint16_t address = 0;
    std::size_t bytes = 0;  // of the EEPROM it moves
    State state = State::Waiting;
    // Marks a piece the board may have acted on: Finished waits on such pieces, and Write reports
    // a program with such a piece that is not Done as incomplete.
    bool everSent = false;
};

// What an answer does to its piece.
enum class Effect { Ignore, Accept, Finish, Fail };

using Answer = std::function<Effect(Piece&, const Frame&, Problem&)>;

Problem Of(Kind kind) {
    Problem problem;
    problem.kind = kind;
    return problem;
}

Problem LineDropped(const PortError& error) {
    Problem problem = Of(Kind::LineDropped);
    problem.reason = error.reason();
    return problem;
}

// Sequence numbers 1 to 255 in turn; 0 is hello's.
std::uint8_t SequenceOf(std::size_t index) {
    // Index 0 gives 1, index 254 gives 255, and index 255 wraps back to 1, so 0 never appears.
    return static_cast<std::uint8_t>(index % 255 + 1);
}

std::uint16_t Address(const std::vector<std::uint8_t>& payload, std::size_t at) {
    // Big-endian: bytes 0x12 0x34 at `at` give 0x1234; callers must have at least at+2 bytes.
    return static_cast<std::uint16_t>(payload[at] << 8 | payload[at + 1]);
}

// A result that is not success, as a problem.
Effect Failure(const Frame& frame, Problem& problem) {
    // Reads a result as address (bytes 0-1) and status (byte 2); a mismatch adds the mismatching
    // address (3-4), the byte read (5) and the one expected (6). IsResult has already ensured the
    // first three bytes.
    const std::vector<std::uint8_t>& p = frame.payload;
    problem.address = Address(p, 0);
    switch (p[2]) {
        case protocol::kStatusNoAnswer:
            problem.kind = Kind::EepromSilent;
            break;
        case protocol::kStatusWriteFailed:
            problem.kind = Kind::WriteFailed;
            break;
        case protocol::kStatusReadFailed:
            problem.kind = Kind::ReadFailed;
            break;
        case protocol::kStatusMismatch:
            // A mismatch too short to name its bytes is reported as a refusal.
            if (p.size() < 7) {
                problem.kind = Kind::Refused;
                break;
            }
            problem.kind = Kind::Mismatch;
            problem.address = Address(p, 3);
            problem.read = p[5];
            problem.expected = p[6];
            break;
        default:
            problem.kind = Kind::Refused;
            break;
    }
    return Effect::Fail;
}

// A result counts only for the piece whose address it names, so one with a matching sequence but
// another address is ignored.
bool IsResult(const Frame& frame, const Piece& piece) {
    return frame.type == protocol::kResult && frame.payload.size() >= 3 &&
           Address(frame.payload, 0) == piece.address;
}

// Sends a batch of pieces and takes their answers: never more unaccepted
// bytes on their way than the board's receive buffer holds. A refusal of a
// damaged frame sends the unaccepted pieces again, and so does silence for
// all pieces not done. After a failed piece nothing more is sent, and the
// answers to the pieces on their way are awaited: the board finishes one it
// has begun and refuses the others, so that each piece is known written or
// not. Throws PortError.
class Batch {
public:
    // Holds a reference to the caller's pieces, which must outlive the batch; Write reads their
    // final states after Run.
    explicit Batch(std::vector<Piece>& pieces) : pieces_(pieces) {
        for (const Piece& piece : pieces_) total_ += piece.bytes;
    }

    Problem Run(const Link& link, const Answer& answer, const Progress& progress,
                const ShouldStop& cancelled) {
        TimePoint heard = link.now();  // the last answer
        TimePoint waitFrom = heard;    // the last answer or the last time all was sent again
        for (;;) {
            SendWhatMayGo(link, cancelled);
            if (Finished()) {
                if (failure_) return *failure_;
                return Of(stopping_ ? Kind::Cancelled : Kind::None);
            }

            std::vector<Frame> frames;
            // The deadline counts from waitFrom, so with the default resendAfter of 250 ms, a
            // batch last heard at t=0 resends at t=250 if nothing arrives.
            if (!link.receive(waitFrom + link.timing.resendAfter, frames)) {
                if (failure_)
                    return *failure_;  // no more answers: what is unanswered may be written
                // silentAfter counts from the last answer, not from the last resend, so resends
                // alone do not keep a quiet board alive: with the defaults, about eight resend
                // rounds pass before Silent.
                if (link.now() - heard >= link.timing.silentAfter) return Of(Kind::Silent);
                // What is on its way is lost: all of it goes again.
                SendAgain([](Piece::State state) {
                    return state == Piece::State::Sent || state == Piece::State::Accepted;
                });
                // Restarting waitFrom gives the resent pieces a full resendAfter before the next
                // round.
                waitFrom = link.now();
                continue;
            }
            for (const Frame& frame : frames) {
                if (frame.type == protocol::kRefused) {
                    // A refusal names the refused frame by its sequence; its first payload byte is
                    // the reason, or 0 when there is none.
                    const std::uint8_t reason = frame.payload.empty() ? 0 : frame.payload[0];
                    Piece* const piece = Find(frame.sequence);
                    // After a failure, a halted refusal means the board did not write this piece,
                    // so it goes back to Waiting and loses everSent. stopping_ is set and again_
                    // is empty, so it is not sent again.
                    if (reason == protocol::kReasonHalted && failure_ && piece != nullptr) {
                        if (piece->state == Piece::State::Sent) inFlight_ -= piece->frame.size();
                        piece->state = Piece::State::Waiting;
                        piece->everSent = false;  // not written
                    } else if (reason == protocol::kReasonChecksum ||
                               reason == protocol::kReasonIncomplete ||
                               reason == protocol::kReasonLength) {
                        // A damaged frame: the board has dropped it and all after it.
                        if (!failure_) {
                            // Accepted pieces had already been taken in before the damaged frame,
                            // so only Sent ones are put back in line.
                            SendAgain(
                                [](Piece::State state) { return state == Piece::State::Sent; });
                        }
                    } else {
                        // Any other reason ends the batch as Refused at once, without awaiting the
                        // pieces on their way. So does a halted refusal with no failure or no
                        // matching piece.
                        return Of(Kind::Refused);
                    }
                    // A refusal counts as hearing from the board and resets both the silence timer
                    // and the resend timer.
                    heard = waitFrom = link.now();
                    continue;
                }
                Piece* const piece = Find(frame.sequence);
                if (piece == nullptr) continue;  // an answer to something done or gone
                Problem problem;
                // Ignore skips the timer reset, so a frame that matches the sequence but not the
                // piece does not hold off resending.
                switch (answer(*piece, frame, problem)) {
                    case Effect::Ignore:
                        continue;
                    case Effect::Fail:
                        // Only the first failure is reported; later failed pieces are still
                        // stopped.
                        if (!failure_) failure_ = problem;
                        Stop(*piece);
                        break;
                    case Effect::Accept:
                        // An Accept for a piece not in Sent (already Accepted, or Waiting after a
                        // resend) changes nothing, so inFlight_ is never lowered twice.
                        if (piece->state == Piece::State::Sent) {
                            inFlight_ -= piece->frame.size();
                            piece->state = Piece::State::Accepted;
                        }
                        break;
                    case Effect::Finish:
                        // Finish may come straight from Sent, as a read's data does, or after
                        // Accepted, whose bytes have already left inFlight_.
                        if (piece->state == Piece::State::Sent) inFlight_ -= piece->frame.size();
                        piece->state = Piece::State::Done;
                        // Find never returns a Done piece, so each piece adds its bytes to done_
                        // once.
                        done_ += piece->bytes;
                        if (progress) progress(done_, total_);
                        break;
                }
                heard = waitFrom = link.now();
            }
        }
    }

    bool GroupDone(std::size_t group) const {
        // Every piece of the group must be Done; a group without pieces counts as done.
        return std::all_of(pieces_.begin(), pieces_.end(), [group](const Piece& piece) {
            return piece.group != group || piece.state == Piece::State::Done;
        });
    }

private:
    // Queued resends go before new pieces. stopping_ and cancellation gate only new pieces, so
    // resends still go after a cancellation; after a failure Stop has emptied again_. Sending
    // halts at the first piece that does not fit the window, which keeps the pieces in order.
    void SendWhatMayGo(const Link& link, const ShouldStop& cancelled) {
        for (;;) {
            while (!again_.empty() && pieces_[again_.front()].state != Piece::State::Waiting) {
                again_.pop_front();  // answered meanwhile
            }
            std::size_t index = next_;
            if (!again_.empty()) {
                index = again_.front();
            } else {
                // Cancellation is asked only before a new piece, so the pieces already out are
                // still awaited.
                if (next_ == pieces_.size() || stopping_) return;
                if (cancelled && cancelled()) {
                    stopping_ = true;
                    return;
                }
            }
            Piece& piece = pieces_[index];
            // The sum of the frame sizes in Sent state may not pass kReceiveWindow; a piece that
            // would pass it waits until acceptances or results lower inFlight_.
            if (inFlight_ + piece.frame.size() > protocol::kReceiveWindow) return;
            link.write(piece.frame);
            piece.state = Piece::State::Sent;
            piece.everSent = true;
            inFlight_ += piece.frame.size();
            // A resent piece leaves the queue; otherwise it was the next new piece, and next_
            // moves on.
            if (!again_.empty() && again_.front() == index) {
                again_.pop_front();
            } else {
                ++next_;
            }
        }
    }

    // After a failure: the failed piece is answered, nothing more is sent.
    void Stop(Piece& failed) {
        // Stop does not touch the other pieces on their way: their answers are still awaited.
        if (failed.state == Piece::State::Sent) inFlight_ -= failed.frame.size();
        failed.state = Piece::State::Failed;
        stopping_ = true;
        again_.clear();
    }

    // Nothing on its way, and nothing more to send.
    bool Finished() const {
        // A piece put back to Waiting after being sent still counts, since its earlier sending may
        // yet be answered.
        const bool outstanding = std::any_of(pieces_.begin(), pieces_.end(), [](const Piece& p) {
            return p.everSent && p.state != Piece::State::Done && p.state != Piece::State::Failed;
        });
        return !outstanding && (next_ == pieces_.size() || stopping_);
    }

    // Puts the pieces in the given states back in line, in their order.
    template <class Which>
    void SendAgain(Which which) {
        // again_ is rebuilt from scratch in index order over the pieces already started, so no
        // piece is queued twice and earlier pieces go first.
        for (Piece& piece : pieces_) {
            if (!which(piece.state)) continue;
            if (piece.state == Piece::State::Sent) inFlight_ -= piece.frame.size();
            piece.state = Piece::State::Waiting;
        }
        again_.clear();
        for (std::size_t i = 0; i < next_; ++i) {
            if (pieces_[i].state == Piece::State::Waiting) again_.push_back(i);
        }
    }

    // The piece an answer is for: among those sent and not done, which span
    // far fewer than 255 sequence numbers.
    Piece* Find(std::uint8_t sequence) {
        // Only pieces below next_ have been sent. Sequences repeat every 255 pieces, so the first
        // match that is not final is the right one only while the outstanding pieces span fewer
        // than that.
        for (std::size_t i = 0; i < next_; ++i) {
            Piece& piece = pieces_[i];
            if (piece.state != Piece::State::Done && piece.state != Piece::State::Failed &&
                piece.sequence == sequence) {
                return &piece;
            }
        }
        return nullptr;
    }

    std::vector<Piece>& pieces_;
    std::size_t next_ = 0;  // the first piece never sent
    // Indices of pieces waiting to be resent, ascending, all below next_.
    std::deque<std::size_t> again_;
    // Frame bytes of the pieces in Sent state.
    std::size_t inFlight_ = 0;
    std::size_t done_ = 0;
    std::size_t total_ = 0;
    // Set by cancellation or by a failure; no new piece goes after it.
    bool stopping_ = false;
    std::optional<Problem> failure_;
};

}  // namespace

Programmer::Programmer(SerialPort& port, Clock clock, Timing timing)
    : port_(port), clock_(std::move(clock)), timing_(timing) {}

Link Programmer::MakeLink() {
    // The lambdas capture this, so a Link must not outlive the Programmer; its receives share
    // decoder_ with Connect.
    return {clock_, [this](const std::vector<std::uint8_t>& frame) { port_.Write(frame); },
            [this](TimePoint deadline, std::vector<Frame>& frames) {
                return Receive(deadline, frames);
            },
            timing_};
}

void Programmer::Send(std::uint8_t type, std::uint8_t sequence,
                      std::span<const std::uint8_t> payload) {
    port_.Write(EncodeFrame(type, sequence, payload));
}

// Frames already decoded are returned before the port is read again. Each read waits at most until
// the deadline, rounded up so that 0.3 ms left becomes 1 ms rather than a zero timeout.
bool Programmer::Receive(TimePoint deadline, std::vector<Frame>& frames) {
    std::array<std::uint8_t, 512> buffer;
    for (;;) {
        while (std::optional<Frame> frame = decoder_.Next()) frames.push_back(std::move(*frame));
        if (!frames.empty()) return true;
        const TimePoint now = Now();
        if (now >= deadline) return false;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        // Read may return fewer bytes, or none at its timeout; the loop then checks the deadline
        // again.
        const std::size_t count = port_.Read(buffer, left);
        decoder_.Feed(std::span(buffer).first(count));
    }
}

ConnectResult Programmer::Connect(const ShouldStop& cancelled) {
    ConnectResult result;
    const TimePoint start = Now();
    const TimePoint helloUntil = start + timing_.helloFor;
    const TimePoint giveUpAt = start + timing_.answerWithin;
    std::size_t strayFrames = 0;
    try {
        // The first hello goes at once and more follow every helloEvery until helloFor. Waiting
        // for an answer lasts until answerWithin: with the defaults, hellos go for 3 s and the
        // wait lasts 5 s.
        Send(protocol::kHello, 0, {});
        TimePoint nextHello = start + timing_.helloEvery;
        for (;;) {
            const TimePoint now = Now();
            if (now >= giveUpAt) break;
            if (cancelled && cancelled()) {
                result.problem.kind = Kind::Cancelled;
                return result;
            }
            if (now >= nextHello && now < helloUntil) {
                Send(protocol::kHello, 0, {});
                // Adding to nextHello rather than to now keeps the hellos on a fixed grid even
                // when a wait overruns.
                nextHello += timing_.helloEvery;
            }
            std::vector<Frame> frames;
            // While hellos still go, a wait ends at the next hello or at giveUpAt, whichever comes
            // first; after that, only at giveUpAt.
            if (!Receive(now < helloUntil ? std::min(nextHello, giveUpAt) : giveUpAt, frames)) {
                continue;
            }
            for (const Frame& frame : frames) {
                const std::vector<std::uint8_t>& p = frame.payload;
                if (frame.type == protocol::kRefused && now < helloUntil) {
                    nextHello = Now();  // a hello that came damaged: at once again
                    continue;
                }
                // A hello answer must begin with kMagic followed by at least a version byte;
                // anything else counts as stray for the NoAnswer report.
                if (frame.type != protocol::kHelloAnswer ||
                    p.size() < sizeof protocol::kMagic + 1 ||
                    !std::equal(std::begin(protocol::kMagic), std::end(protocol::kMagic),
                                p.begin())) {
                    ++strayFrames;
                    continue;
                }
                // The version byte follows the magic; a mismatch returns at once with the board's
                // version.
                result.info.version = p[sizeof protocol::kMagic];
                if (result.info.version != kProtocolVersion) {
                    result.problem.kind = Kind::Version;
                    result.problem.version = result.info.version;
                    return result;
                }
                // A missing flags byte reads as no EEPROM.
                result.info.eeprom = p.size() > sizeof protocol::kMagic + 1 &&
                                     (p[sizeof protocol::kMagic + 1] & protocol::kFlagEeprom) != 0;
                if (!result.info.eeprom) result.problem.kind = Kind::NoEeprom;
                return result;
            }
        }
    } catch (const PortError& error) {
        result.problem.kind = Kind::LineDropped;
        result.problem.reason = error.reason();
        return result;
    }
    result.problem.kind = Kind::NoAnswer;
    // Sums the bytes the decoder discarded and the stray frames counted here.
    result.problem.strayBytes = decoder_.discarded() + strayFrames;
    return result;
}

WriteResult Programmer::Write(const Image& image, const std::vector<std::size_t>& programs,
                              const Progress& progress, const ShouldStop& cancelled) {
    std::vector<Piece> pieces;
    for (const std::size_t program : programs) {
        // Page k of program p starts at p·kProgramBytes + k·kPageBytes; the image must hold that
        // address plus a whole page.
        for (std::size_t offset = 0; offset < kProgramBytes; offset += protocol::kPageBytes) {
            const auto address = static_cast<std::uint16_t>(program * kProgramBytes + offset);
            // The payload is the address, high byte first, then the page.
            std::vector<std::uint8_t> payload{static_cast<std::uint8_t>(address >> 8),
                                              static_cast<std::uint8_t>(address & 0xFF)};
            payload.insert(payload.end(), image.begin() + address,
                           image.begin() + address + protocol::kPageBytes);
            // Sequences run on across programs, by each piece's position in the whole batch.
            const std::uint8_t sequence = SequenceOf(pieces.size());
            pieces.push_back({EncodeFrame(protocol::kWrite, sequence, payload), sequence, program,
                              address, protocol::kPageBytes});
        }
    }
    const Answer answer = [](Piece& piece, const Frame& frame, Problem& problem) {
        // An accepted frame carries no address, so any accepted frame with this piece's sequence
        // takes it out of the window.
        if (frame.type == protocol::kAccepted) return Effect::Accept;
        if (!IsResult(frame, piece)) return Effect::Ignore;
        if (frame.payload[2] == protocol::kStatusOk) return Effect::Finish;
        return Failure(frame, problem);
    };

    WriteResult result;
    Batch batch(pieces);
    try {
        result.problem = batch.Run(MakeLink(), answer, progress, cancelled);
    } catch (const PortError& error) {
        result.problem = LineDropped(error);
    }
    // A program is written when all its pages are Done, and incomplete when any page was sent but
    // not all are Done. A program none of whose pages went out is in neither list.
    for (const std::size_t program : programs) {
        if (batch.GroupDone(program)) {
            result.written.push_back(program);
        } else if (std::any_of(pieces.begin(), pieces.end(), [program](const Piece& piece) {
                       return piece.group == program && piece.everSent;
                   })) {
            result.incomplete.push_back(program);
        }
    }
    return result;
}

ReadResult Programmer::Read(const Progress& progress, const ShouldStop& cancelled) {
    ReadResult result;
    std::vector<std::uint8_t> bytes(kBankBytes);
    std::vector<Piece> pieces;
    // Reads the whole bank in chunks of kMaxRead; group records the program a chunk starts in.
    for (std::size_t address = 0; address < kBankBytes; address += protocol::kMaxRead) {
        const std::uint8_t payload[] = {static_cast<std::uint8_t>(address >> 8),
                                        static_cast<std::uint8_t>(address & 0xFF),
                                        protocol::kMaxRead};
        const std::uint8_t sequence = SequenceOf(pieces.size());
        pieces.push_back({EncodeFrame(protocol::kRead, sequence, payload), sequence,
                          address / kProgramBytes, static_cast<std::uint16_t>(address),
                          protocol::kMaxRead});
    }
    const Answer answer = [&bytes](Piece& piece, const Frame& frame, Problem& problem) {
        // Data must carry the piece's address and exactly the bytes asked for; anything else falls
        // through to the result check.
        if (frame.type == protocol::kData && frame.payload.size() == 2 + piece.bytes &&
            Address(frame.payload, 0) == piece.address) {
            std::copy(frame.payload.begin() + 2, frame.payload.end(),
                      bytes.begin() + piece.address);
            return Effect::Finish;
        }
        if (!IsResult(frame, piece)) return Effect::Ignore;
        return Failure(frame, problem);
    };

    Batch batch(pieces);
    try {
        result.problem = batch.Run(MakeLink(), answer, progress, cancelled);
    } catch (const PortError& error) {
        result.problem = LineDropped(error);
    }
    // The bytes are returned only when the batch succeeded and was not cancelled; otherwise they
    // stay empty.
    if (!result.problem) result.bytes = std::move(bytes);
    return result;
}

}  // namespace tarvik::board
