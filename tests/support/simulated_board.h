// A board that behaves as the fv1_programmer firmware does, byte by byte on
// simulated time, behind a SerialPort: for tests of the programmer and of
// the commands that drive it.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine.h"
#include "frame.h"
#include "fv1_protocol.h"
#include "program_layout.h"
#include "serial_port.h"

namespace tarvik::test {

using namespace std::chrono_literals;

using Micros = std::chrono::microseconds;
using Image = BankBytes;
using Bytes = std::vector<std::uint8_t>;
namespace protocol = fv1_protocol;
using board::EncodeFrame;
using board::FrameCrc;
using board::Time;

// One byte on the line at 115200 baud: ten bits.
inline constexpr Micros kByteTime{87};

inline Image Erased() {
    Image image;
    image.fill(0xFF);
    return image;
}

// The board on simulated time: the firmware's receiver (a receive buffer of
// 63 bytes that drops what overruns it, frames taken byte by byte, the 20 ms
// gap rule, refusals 1 to 3 after 20 ms of silence), its pipeline of writes
// (accepted as soon as taken; the next taken in while a page is written; a
// result after the page is written and read back), reads, hello, and the
// halt after a failed write. The line between host and board carries a byte
// in 87 us each way and can lose or damage one byte, or a share of the
// board's bytes (a second reader on the port).
class SimulatedBoard final : public SerialPort {
public:
    enum class Damage { Lose, Flip, MakeStart };
    struct Fault {
        bool toBoard;       // a byte the host sends, or one the board sends
        std::size_t index;  // from 0, in the order sent
        Damage damage;
    };

    // The board.
    Image memory = Erased();
    unsigned version = protocol::kVersion;
    bool eeprom = true;
    bool runs = true;                        // fv1_programmer runs on it
    Micros bootFor{0};                       // bytes arriving meanwhile are dropped
    std::string noise;                       // sent before anything else
    std::optional<std::uint16_t> corrupt;    // stored with bit 0 flipped
    std::optional<std::size_t> dropAfter;    // the line is gone once this many results came
    std::optional<std::size_t> silentAfter;  // nothing more after this many results
    // The line.
    std::optional<Fault> fault;
    unsigned stolenPercent = 0;  // of the board's bytes, taken by a second reader
    std::mt19937 stealing{1};

    // What happened.
    Micros now{0};
    std::vector<Micros> hellos;     // answered
    std::vector<std::size_t> sent;  // by the host, per write
    std::size_t toBoardBytes = 0;
    std::size_t toHostBytes = 0;
    std::size_t results = 0;             // of writes
    std::size_t mostWaiting = 0;         // in the receive buffer
    std::vector<std::uint16_t> written;  // pages, in order
    Bytes sequences;                     // of the writes and reads taken, in order

    Time Clock() const { return Time{} + now; }

    void Write(std::span<const std::uint8_t> bytes) override {
        CheckLine();
        sent.push_back(bytes.size());
        for (std::uint8_t byte : bytes) {
            const std::size_t index = toBoardBytes++;
            if (!Damaged(true, index, byte)) continue;
            toBoardFree_ = std::max(toBoardFree_, now) + kByteTime;
            toBoard_.push_back({toBoardFree_, byte});
        }
    }

    std::size_t Read(std::span<std::uint8_t> buffer, std::chrono::milliseconds timeout) override {
        CheckLine();
        if (!noiseSent_) {
            noiseSent_ = true;
            for (const char c : noise) Emit(static_cast<std::uint8_t>(c), false);
        }
        const Micros deadline = now + timeout;
        for (;;) {
            const Micros next = std::min(NextEvent(), deadline);
            const Micros byte = toHost_.empty() ? Micros::max() : toHost_.front().first;
            if (brokenAt_ && std::min(next, byte) >= *brokenAt_) {
                now = std::max(now, *brokenAt_);
                CheckLine();
            }
            if (byte <= next) break;
            now = std::max(now, next);
            if (now >= deadline) return 0;
            RunBoard();
        }
        // The bytes that come one after the other.
        std::size_t count = 0;
        while (count < buffer.size() && !toHost_.empty() &&
               toHost_.front().first <= std::max(now, deadline) &&
               (count == 0 || toHost_.front().first <= now + kByteTime)) {
            now = std::max(now, toHost_.front().first);
            buffer[count++] = toHost_.front().second;
            toHost_.pop_front();
            RunBoardUntil(now);
        }
        return count;
    }

private:
    enum class Activity { Idle, Writing, Reading, Hello, Sending };
    struct Request {
        std::uint8_t type = 0;
        std::uint8_t sequence = 0;
        Bytes payload;
    };

    void CheckLine() const {
        if (brokenAt_ && now >= *brokenAt_) throw PortError(u"Input/output error");
    }

    // False when the byte is lost.
    bool Damaged(bool toBoard, std::size_t index, std::uint8_t& byte) {
        if (!fault || fault->toBoard != toBoard || fault->index != index) return true;
        if (fault->damage == Damage::Lose) return false;
        byte = fault->damage == Damage::Flip ? static_cast<std::uint8_t>(byte ^ 0x10)
                                             : protocol::kStart;
        return true;
    }

    void Emit(std::uint8_t byte, bool counted = true) {
        if (counted && !Damaged(false, toHostBytes++, byte)) return;
        if (stolenPercent != 0 && stealing() % 100 < stolenPercent) return;
        toHostFree_ = std::max(toHostFree_, now) + kByteTime;
        toHost_.push_back({toHostFree_, byte});
    }

    void Answer(std::uint8_t type, std::uint8_t sequence, const Bytes& payload) {
        if (silentAfter && results >= *silentAfter) return;
        for (const std::uint8_t byte : EncodeFrame(type, sequence, payload)) Emit(byte);
        // Serial.write waits while its 64-byte buffer is full.
        const Micros free = toHostFree_ - 64 * kByteTime;
        if (free > now && activity_ == Activity::Idle) Busy(Activity::Sending, free);
    }

    void Refuse(std::uint8_t sequence, std::uint8_t reason) {
        Answer(protocol::kRefused, sequence, {reason});
    }

    void Busy(Activity activity, Micros until) {
        activity_ = activity;
        busyUntil_ = until;
    }

    bool Receiving() const {
        return runs && (activity_ == Activity::Idle || activity_ == Activity::Writing) &&
               !(silentAfter && results >= *silentAfter);
    }

    // The next time the board does something.
    Micros NextEvent() const {
        Micros next = Micros::max();
        if (!toBoard_.empty()) next = toBoard_.front().first;
        if (activity_ != Activity::Idle) next = std::min(next, busyUntil_);
        if (Receiving() && !ready_ && state_ != State::Idle && ring_.empty()) {
            next = std::min(next, lastByte_ + Micros(protocol::kByteGapMs * 1000));
        }
        return std::max(next, now);
    }

    void RunBoardUntil(Micros until) {
        const Micros keep = now;
        while (NextEvent() <= until) {
            now = NextEvent();
            RunBoard();
        }
        now = keep;
    }

    // The board at `now`.
    void RunBoard() {
        while (!toBoard_.empty() && toBoard_.front().first <= now) {
            const std::uint8_t byte = toBoard_.front().second;
            toBoard_.pop_front();
            if (now < bootFor || ring_.size() == protocol::kReceiveWindow) continue;
            ring_.push_back(byte);
            mostWaiting = std::max(mostWaiting, ring_.size());
        }
        if (!runs) {
            ring_.clear();
            return;
        }
        if (activity_ != Activity::Idle && busyUntil_ <= now) Complete();
        Receive();
        if (activity_ == Activity::Idle && ready_) {
            Request request = *std::exchange(ready_, std::nullopt);
            Begin(std::move(request));
            Receive();
        }
    }

    void Receive() {
        if (!Receiving()) return;
        while (!ready_ && !ring_.empty()) {
            Take(ring_.front());
            ring_.pop_front();
            lastByte_ = now;
        }
        if (!ready_ && ring_.empty() && state_ != State::Idle &&
            now - lastByte_ >= Micros(protocol::kByteGapMs * 1000)) {
            Refuse(0, state_ == State::Draining ? reason_ : protocol::kReasonIncomplete);
            state_ = State::Idle;
        }
    }

    void Take(std::uint8_t byte) {
        switch (state_) {
            case State::Idle:
                if (byte == protocol::kStart) state_ = State::Length;
                break;
            case State::Length:
                if (byte < protocol::kMinBody || byte > protocol::kMaxRequestBody) {
                    state_ = State::Draining;
                    reason_ = protocol::kReasonLength;
                    break;
                }
                body_ = {byte};
                state_ = State::Body;
                break;
            case State::Body:
                body_.push_back(byte);
                if (body_.size() == std::size_t{body_[0]} + 1 + protocol::kCrcBytes) Finish();
                break;
            case State::Draining:
                break;
        }
    }

    void Finish() {
        const std::size_t length = body_[0];
        const std::uint16_t crc = FrameCrc(std::span(body_).first(1 + length));
        if (crc != (body_[1 + length] << 8 | body_[2 + length])) {
            state_ = State::Draining;
            reason_ = protocol::kReasonChecksum;
            return;
        }
        state_ = State::Idle;
        Request request{
            body_[1], body_[2],
            Bytes(body_.begin() + 3, body_.begin() + 1 + static_cast<std::ptrdiff_t>(length))};
        if (request.type != protocol::kHello) sequences.push_back(request.sequence);
        if (request.type == protocol::kWrite) {
            const Bytes& p = request.payload;
            const std::size_t address = p.size() >= 3 ? (p[0] << 8 | p[1]) : 0;
            const std::size_t last = address + p.size() - 3;
            if (p.size() < 3 || last >= protocol::kEepromBytes ||
                address / protocol::kPageBytes != last / protocol::kPageBytes || halted_) {
                Refuse(request.sequence,
                       halted_ ? protocol::kReasonHalted : protocol::kReasonRequest);
                return;
            }
            Answer(protocol::kAccepted, request.sequence, {});
        }
        ready_ = std::move(request);
    }

    void Begin(Request request) {
        switch (request.type) {
            case protocol::kHello:
                halted_ = false;
                Busy(Activity::Hello, now + 100us);
                break;
            case protocol::kWrite:
                if (halted_) {
                    Refuse(request.sequence, protocol::kReasonHalted);
                    return;
                }
                Busy(Activity::Writing, now + 11ms);
                break;
            case protocol::kRead:
                if (request.payload.size() != 3) {
                    Refuse(request.sequence, protocol::kReasonRequest);
                    return;
                }
                Busy(Activity::Reading, now + 3ms);
                break;
            default:
                Refuse(request.sequence, protocol::kReasonCommand);
                return;
        }
        current_ = std::move(request);
    }

    void Complete() {
        const Activity activity = std::exchange(activity_, Activity::Idle);
        if (activity == Activity::Sending) return;
        const Request request = std::move(current_);
        const Bytes& p = request.payload;
        if (activity == Activity::Hello) {
            hellos.push_back(now);
            Bytes answer(protocol::kHelloAnswerBytes);
            protocol::encodeHelloAnswer(
                {static_cast<std::uint8_t>(version),
                 static_cast<std::uint8_t>(eeprom ? protocol::kFlagEeprom : 0)},
                answer.data());
            Answer(protocol::kHelloAnswer, request.sequence, answer);
            return;
        }
        const auto address = static_cast<std::uint16_t>(p[0] << 8 | p[1]);
        if (activity == Activity::Reading) {
            Bytes data{p[0], p[1]};
            data.insert(data.end(), memory.begin() + address, memory.begin() + address + p[2]);
            Answer(protocol::kData, request.sequence, data);
            return;
        }
        // A page written: the next write taken in meanwhile goes on at once,
        // even after a failure.
        std::optional<Request> following;
        if (ready_ && ready_->type == protocol::kWrite)
            following = std::exchange(ready_, std::nullopt);
        written.push_back(address);
        protocol::Result result{address, protocol::kStatusOk, 0, 0, 0};
        for (std::size_t i = 2; i < p.size(); ++i) {
            const std::size_t at = address + i - 2;
            memory[at] = static_cast<std::uint8_t>(p[i] ^ (corrupt && *corrupt == at ? 1 : 0));
            if (memory[at] != p[i] && result.status == protocol::kStatusOk) {
                result = {address, protocol::kStatusMismatch, static_cast<std::uint16_t>(at),
                          memory[at], p[i]};
            }
        }
        Bytes payload(protocol::kMismatchResultBytes);
        payload.resize(protocol::encodeResult(result, payload.data()));
        Answer(protocol::kResult, request.sequence, payload);
        if (result.status != protocol::kStatusOk) halted_ = true;
        if (++results == dropAfter) brokenAt_ = toHostFree_;
        if (following) {  // already begun: written even after a failure
            current_ = std::move(*following);
            Busy(Activity::Writing, now + 11ms);
        }
    }

    enum class State { Idle, Length, Body, Draining };

    std::deque<std::pair<Micros, std::uint8_t>> toBoard_;
    std::deque<std::pair<Micros, std::uint8_t>> toHost_;
    Micros toBoardFree_{0};
    Micros toHostFree_{0};
    std::optional<Micros> brokenAt_;
    bool noiseSent_ = false;

    std::deque<std::uint8_t> ring_;
    State state_ = State::Idle;
    Bytes body_;  // length, body, CRC
    std::uint8_t reason_ = 0;
    Micros lastByte_{0};
    std::optional<Request> ready_;
    Activity activity_ = Activity::Idle;
    Micros busyUntil_{0};
    Request current_;
    bool halted_ = false;
};

}  // namespace tarvik::test
