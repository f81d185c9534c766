// The programmer's frames, and a session with it against a fake board on a
// fake port: the board answers as the firmware does, one request at a time,
// and can lose hellos, damage a frame, corrupt a byte, fall silent or lose
// its line. Time is the fake's: a read that finds nothing moves it on by the
// read's timeout.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "frame.h"
#include "programmer.h"

namespace tarvik::board {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;
using Kind = Problem::Kind;

Bytes Encode(std::uint8_t type, std::uint8_t sequence, const Bytes& payload = {}) {
    return EncodeFrame(type, sequence, payload);
}

TEST(Frame, CrcAndLayout) {
    const std::string check = "123456789";
    EXPECT_EQ(FrameCrc(Bytes(check.begin(), check.end())), 0x29B1);
    // Start, length of type + sequence + payload, type, sequence, payload, CRC
    // of length to payload, high byte first.
    const Bytes frame = Encode(protocol::kWrite, 7, {0x7E, 0x00});
    ASSERT_EQ(frame.size(), FrameSize(2));
    EXPECT_EQ(Bytes(frame.begin(), frame.end() - 2), (Bytes{0x7E, 4, 0x02, 7, 0x7E, 0x00}));
    const std::uint16_t crc = FrameCrc(Bytes(frame.begin() + 1, frame.end() - 2));
    EXPECT_EQ(frame[6], crc >> 8);
    EXPECT_EQ(frame[7], crc & 0xFF);
}

// Frames are found among noise, across pieces, with every byte value in
// them; a damaged frame is passed over and counted.
TEST(Frame, DecoderFindsFramesAndPassesOverTheRest) {
    Bytes all;
    for (int value = 0; value < 256; ++value) all.push_back(static_cast<std::uint8_t>(value));
    const Bytes first = Encode(protocol::kData, 1, Bytes(all.begin(), all.begin() + 120));
    const Bytes second = Encode(protocol::kData, 2, Bytes(all.begin() + 120, all.begin() + 240));
    Bytes damaged = Encode(protocol::kResult, 3, {0x7E, 0x7E, 0x00});
    damaged[5] ^= 0x10;
    const std::string noise = "boot\r\n\x7E";
    Bytes stream(noise.begin(), noise.end());
    for (const Bytes* part : std::initializer_list<const Bytes*>{&first, &damaged, &second}) {
        stream.insert(stream.end(), part->begin(), part->end());
    }

    FrameDecoder decoder;
    std::vector<Frame> frames;
    for (std::size_t at = 0; at < stream.size(); at += 7) {  // in pieces of 7
        decoder.Feed(std::span(stream).subspan(at, std::min<std::size_t>(7, stream.size() - at)));
        while (std::optional<Frame> frame = decoder.Next()) frames.push_back(*frame);
    }
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].sequence, 1);
    EXPECT_EQ(frames[0].payload, Bytes(all.begin(), all.begin() + 120));
    EXPECT_EQ(frames[1].sequence, 2);
    EXPECT_EQ(frames[1].payload, Bytes(all.begin() + 120, all.begin() + 240));
    EXPECT_EQ(decoder.discarded(), noise.size() + damaged.size());
}

// The firmware as the session sees it. It takes one request from its
// receive buffer per read of the host that finds nothing waiting, and
// answers a write with "accepted" at once and its result at the next turn.
class FakeBoard final : public SerialPort {
public:
    std::chrono::steady_clock::time_point now{};
    std::array<std::uint8_t, kBankBytes> memory{};

    // How the board behaves.
    bool answers = true;  // false: nothing on the line
    unsigned version = protocol::kVersion;
    bool eeprom = true;
    std::size_t hellosLost = 0;              // the boot loader swallows the first ones
    std::string noise;                       // bytes on the line before anything else
    std::optional<std::size_t> damageWrite;  // this write frame (from 0) arrives damaged
    std::optional<std::uint16_t> corrupt;    // stored with bit 0 flipped
    std::optional<std::size_t> dropAfter;    // the line is gone after this many results
    std::optional<std::size_t> silentAfter;  // no answer after this many results

    // What happened.
    std::vector<std::chrono::steady_clock::time_point> hellos;
    std::size_t writes = 0;              // write frames taken, damaged ones too
    std::size_t results = 0;             // write results sent
    std::size_t mostWaiting = 0;         // the fullest the receive buffer was
    std::vector<std::uint16_t> written;  // addresses of pieces written, in order

    FakeBoard() { memory.fill(0xFF); }

    void Write(std::span<const std::uint8_t> bytes) override {
        if (broken_) throw PortError(u"Input/output error");
        received_.insert(received_.end(), bytes.begin(), bytes.end());
        mostWaiting = std::max(mostWaiting, received_.size());
    }

    std::size_t Read(std::span<std::uint8_t> buffer, std::chrono::milliseconds timeout) override {
        if (broken_) throw PortError(u"Input/output error");
        if (!noiseSent_) {
            output_.insert(output_.begin(), noise.begin(), noise.end());
            noiseSent_ = true;
        }
        while (output_.empty() && Turn()) {
        }
        if (output_.empty()) {
            now += timeout;
            return 0;
        }
        const std::size_t count = std::min(buffer.size(), output_.size());
        std::copy_n(output_.begin(), count, buffer.begin());
        output_.erase(output_.begin(), output_.begin() + static_cast<std::ptrdiff_t>(count));
        return count;
    }

private:
    void Answer(std::uint8_t type, std::uint8_t sequence, const Bytes& payload) {
        const Bytes frame = Encode(type, sequence, payload);
        output_.insert(output_.end(), frame.begin(), frame.end());
    }

    // One step of the firmware's loop; false when there was nothing to do.
    // As the firmware does, the board takes in the next write (and accepts
    // it) while it writes the last one.
    bool Turn() {
        now += 1ms;
        if (!answers || (silentAfter && results >= *silentAfter)) {
            received_.clear();
            return false;
        }
        if (!ready_ && Take()) return true;
        if (!writing_ && !ready_) return false;
        if (writing_) {  // written and read back
            Store(*writing_);
            writing_.reset();
        }
        std::swap(writing_, ready_);
        return true;
    }

    // Takes the next frame out of the receive buffer, if it is all there.
    bool Take() {
        if (received_.size() < 2 || received_.size() < std::size_t{received_[1]} + 4) return false;
        const std::size_t size = std::size_t{received_[1]} + 4;
        Bytes bytes(received_.begin(), received_.begin() + static_cast<std::ptrdiff_t>(size));
        received_.erase(received_.begin(), received_.begin() + static_cast<std::ptrdiff_t>(size));
        if (bytes[2] == protocol::kWrite && writes++ == damageWrite) bytes[8] ^= 0x04;
        FrameDecoder decoder;
        decoder.Feed(bytes);
        const std::optional<Frame> frame = decoder.Next();
        if (!frame) {
            Answer(protocol::kRefused, 0, {protocol::kReasonChecksum});
            return true;
        }
        const Bytes& p = frame->payload;
        switch (frame->type) {
            case protocol::kHello:
                halted_ = false;
                hellos.push_back(now);
                if (hellos.size() <= hellosLost) return true;
                Answer(protocol::kHelloAnswer, frame->sequence,
                       {'F', 'V', '1', 'P', static_cast<std::uint8_t>(version),
                        static_cast<std::uint8_t>(eeprom ? 1 : 0)});
                return true;
            case protocol::kWrite:
                if (halted_) {  // after a failed write, until hello
                    Answer(protocol::kRefused, frame->sequence, {protocol::kReasonHalted});
                    return true;
                }
                Answer(protocol::kAccepted, frame->sequence, {});
                ready_ = *frame;
                return true;
            case protocol::kRead: {
                const std::size_t address = p[0] << 8 | p[1];
                Bytes data{p[0], p[1]};
                data.insert(data.end(), memory.begin() + static_cast<std::ptrdiff_t>(address),
                            memory.begin() + static_cast<std::ptrdiff_t>(address + p[2]));
                Answer(protocol::kData, frame->sequence, data);
                return true;
            }
        }
        return true;
    }

    void Store(const Frame& frame) {
        const Bytes& p = frame.payload;
        const auto address = static_cast<std::uint16_t>(p[0] << 8 | p[1]);
        written.push_back(address);
        Bytes result{p[0], p[1], protocol::kStatusOk};
        for (std::size_t i = 2; i < p.size(); ++i) {
            const std::size_t at = address + i - 2;
            memory[at] = static_cast<std::uint8_t>(p[i] ^ (corrupt && *corrupt == at ? 1 : 0));
            if (memory[at] != p[i] && result[2] == protocol::kStatusOk) {
                result = {p[0],
                          p[1],
                          protocol::kStatusMismatch,
                          static_cast<std::uint8_t>(at >> 8),
                          static_cast<std::uint8_t>(at & 0xFF),
                          memory[at],
                          p[i]};
            }
        }
        Answer(protocol::kResult, frame.sequence, result);
        if (result[2] != protocol::kStatusOk) halted_ = true;
        // The line is gone after this result has reached the host.
        if (++results == dropAfter) broken_ = true;
    }

    std::deque<std::uint8_t> received_;
    std::deque<std::uint8_t> output_;
    std::optional<Frame> ready_;    // taken in and accepted
    std::optional<Frame> writing_;  // being written
    bool broken_ = false;
    bool noiseSent_ = false;
    bool halted_ = false;
};

Programmer SessionWith(FakeBoard& board) {
    return Programmer(board, [&board] { return board.now; });
}

Programmer::Image Pattern() {
    Programmer::Image image;
    for (std::size_t i = 0; i < image.size(); ++i) {
        image[i] = static_cast<std::uint8_t>(i * 7 + i / 256);  // every byte value, 0x7E too
    }
    return image;
}

TEST(Programmer, Connects) {
    struct Case {
        const char* name;
        void (*setUp)(FakeBoard&);
        Kind kind;
        std::size_t hellos;  // the board took
    };
    const Case cases[] = {
        {"answers", [](FakeBoard&) {}, Kind::None, 1},
        // Resets as the port opens: its boot loader drops the first hellos.
        {"resets", [](FakeBoard& b) { b.hellosLost = 5; }, Kind::None, 6},
        {"another version", [](FakeBoard& b) { b.version = 2; }, Kind::Version, 1},
        {"no EEPROM", [](FakeBoard& b) { b.eeprom = false; }, Kind::NoEeprom, 1},
        // Hello goes every 100 ms for 3 s; nothing answers for 5 s.
        {"silent", [](FakeBoard& b) { b.answers = false; }, Kind::NoAnswer, 0},
        {"another program",
         [](FakeBoard& b) {
             b.answers = false;
             b.noise = "READY\r\n";
         },
         Kind::NoAnswer, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeBoard board;
        c.setUp(board);
        Programmer programmer = SessionWith(board);
        const ConnectResult result = programmer.Connect();
        EXPECT_EQ(result.problem.kind, c.kind);
        EXPECT_EQ(board.hellos.size(), c.hellos);
        if (c.kind == Kind::None) {
            EXPECT_TRUE(result.info.eeprom);
        }
        if (c.kind == Kind::Version) {
            EXPECT_EQ(result.problem.version, 2u);
        }
        if (c.kind == Kind::NoAnswer) {
            EXPECT_EQ(result.problem.strayBytes, board.noise.size());
            EXPECT_GE(board.now - std::chrono::steady_clock::time_point{}, 5s);
        }
    }
}

TEST(Programmer, HelloGoesForThreeSecondsThenWaitsUntilFive) {
    FakeBoard board;
    board.hellosLost = 1000;
    Programmer programmer = SessionWith(board);
    EXPECT_EQ(programmer.Connect().problem.kind, Kind::NoAnswer);
    ASSERT_EQ(board.hellos.size(), 30u);
    EXPECT_LT(board.hellos.back() - std::chrono::steady_clock::time_point{}, 3s);
    EXPECT_GE(board.now - std::chrono::steady_clock::time_point{}, 5s);
}

TEST(Programmer, StopsSayingHelloWhenCancelled) {
    FakeBoard board;
    board.answers = false;
    Programmer programmer = SessionWith(board);
    const auto start = board.now;
    EXPECT_EQ(programmer.Connect([&] { return board.now - start >= 1s; }).problem.kind,
              Kind::Cancelled);
    EXPECT_LT(board.now - start, 1200ms);
}

// Only the programs given are written, whole, each page once; the rest of
// the EEPROM stays as it was. Never more than the receive buffer holds is
// waiting for the board.
TEST(Programmer, WritesTheProgramsGivenAndLeavesTheOthers) {
    FakeBoard board;
    for (std::size_t i = 0; i < kBankBytes; ++i) board.memory[i] = static_cast<std::uint8_t>(i);
    const Programmer::Image before = board.memory;
    const Programmer::Image image = Pattern();
    Programmer programmer = SessionWith(board);
    ASSERT_FALSE(programmer.Connect().problem);
    std::vector<std::size_t> progress;
    const WriteResult result =
        programmer.Write(image, {1, 5}, [&](std::size_t done, std::size_t total) {
            EXPECT_EQ(total, 1024u);
            progress.push_back(done);
        });
    EXPECT_FALSE(result.problem);
    EXPECT_EQ(result.written, (std::vector<std::size_t>{1, 5}));
    EXPECT_TRUE(result.incomplete.empty());
    for (std::size_t i = 0; i < kBankBytes; ++i) {
        const bool given = i / kProgramBytes == 1 || i / kProgramBytes == 5;
        ASSERT_EQ(board.memory[i], given ? image[i] : before[i]) << i;
    }
    EXPECT_EQ(board.written.size(), 32u);
    EXPECT_EQ(progress.size(), 32u);
    EXPECT_EQ(progress.back(), 1024u);
    EXPECT_LE(board.mostWaiting, std::size_t{protocol::kReceiveWindow});
}

// A damaged write is refused and sent again; nothing of it is written.
TEST(Programmer, SendsADamagedWriteAgain) {
    FakeBoard board;
    board.damageWrite = 2;
    Programmer programmer = SessionWith(board);
    ASSERT_FALSE(programmer.Connect().problem);
    const Programmer::Image image = Pattern();
    const WriteResult result = programmer.Write(image, {0});
    EXPECT_FALSE(result.problem);
    EXPECT_EQ(board.writes, 17u);
    EXPECT_EQ(board.written.size(), 16u);
    EXPECT_TRUE(std::equal(image.begin(), image.begin() + kProgramBytes, board.memory.begin()));
}

// What stops a write, and the exact account of the programs: those written
// and verified, and those with a piece on its way that may be incomplete.
TEST(Programmer, AccountsForEveryProgramWhenAWriteStops) {
    struct Case {
        const char* name;
        void (*setUp)(FakeBoard&);
        std::optional<std::size_t> cancelAfter;  // results
        Kind kind;
        std::vector<std::size_t> written;
        std::vector<std::size_t> incomplete;
    };
    const Case cases[] = {
        // 0x5A7 is in program 2. The board finishes the piece after it and
        // refuses the rest.
        {"wrong byte", [](FakeBoard& b) { b.corrupt = 0x5A7; }, {}, Kind::Mismatch, {0, 1}, {2}},
        // In the last page of program 2: the first of program 3 is written.
        {"wrong byte at a program's end",
         [](FakeBoard& b) { b.corrupt = 0x5FF; },
         {},
         Kind::Mismatch,
         {0, 1},
         {2, 3}},
        {"line drops", [](FakeBoard& b) { b.dropAfter = 40; }, {}, Kind::LineDropped, {0, 1}, {2}},
        // The last page of program 0 unconfirmed, the first of program 1 on its way.
        {"line drops at a program's end",
         [](FakeBoard& b) { b.dropAfter = 15; },
         {},
         Kind::LineDropped,
         {},
         {0, 1}},
        {"board falls silent",
         [](FakeBoard& b) { b.silentAfter = 40; },
         {},
         Kind::Silent,
         {0, 1},
         {2}},
        // Ctrl-C: the pieces on their way are finished, no more are sent.
        {"cancelled", [](FakeBoard&) {}, 40, Kind::Cancelled, {0, 1}, {2}},
        // The pieces on their way end program 0; program 1 is not begun.
        {"cancelled at a program's end", [](FakeBoard&) {}, 14, Kind::Cancelled, {0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeBoard board;
        c.setUp(board);
        Programmer programmer = SessionWith(board);
        ASSERT_FALSE(programmer.Connect().problem);
        std::size_t done = 0;
        const WriteResult result = programmer.Write(
            Pattern(), {0, 1, 2, 3, 4, 5, 6, 7},
            [&done](std::size_t bytes, std::size_t) { done = bytes; },
            [&] { return c.cancelAfter && done >= *c.cancelAfter * protocol::kPageBytes; });
        EXPECT_EQ(result.problem.kind, c.kind);
        EXPECT_EQ(result.written, c.written);
        EXPECT_EQ(result.incomplete, c.incomplete);
        if (c.kind == Kind::Mismatch) {
            const std::uint16_t address = *board.corrupt;
            EXPECT_EQ(result.problem.address, address);
            EXPECT_EQ(result.problem.expected, Pattern()[address]);
            EXPECT_EQ(result.problem.read, Pattern()[address] ^ 1);
            // Written: up to the piece after the failed one, nothing beyond.
            EXPECT_EQ(board.written.back(), (address / 32 + 1) * 32);
        }
        if (c.kind == Kind::LineDropped) {
            EXPECT_EQ(result.problem.reason, u"Input/output error");
        }
        if (c.kind == Kind::Cancelled) {
            // Written: the pieces confirmed, and nothing after them.
            EXPECT_EQ(board.written.size(), board.results);
            EXPECT_TRUE(std::all_of(
                board.memory.begin() + static_cast<std::ptrdiff_t>(board.written.size() * 32),
                board.memory.end(), [](std::uint8_t b) { return b == 0xFF; }));
        }
    }
}

TEST(Programmer, ReadsTheWholeEeprom) {
    FakeBoard board;
    board.memory = Pattern();
    Programmer programmer = SessionWith(board);
    ASSERT_FALSE(programmer.Connect().problem);
    std::size_t last = 0;
    const ReadResult result =
        programmer.Read([&last](std::size_t done, std::size_t) { last = done; });
    EXPECT_FALSE(result.problem);
    EXPECT_EQ(result.bytes, Bytes(board.memory.begin(), board.memory.end()));
    EXPECT_EQ(last, kBankBytes);
    EXPECT_LE(board.mostWaiting, std::size_t{protocol::kReceiveWindow});
}

}  // namespace
}  // namespace tarvik::board
