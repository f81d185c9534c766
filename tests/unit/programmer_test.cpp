// The programmer's frames and answers, and a session with it against a
// board that behaves as the firmware does (tests/support/simulated_board.h),
// over a simulated line that can lose or damage any byte either way.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frame.h"
#include "fv1_protocol.h"
#include "programmer.h"
#include "simulated_board.h"

namespace tarvik::board {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;
namespace protocol = fv1_protocol;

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

// A start byte whose length is none the reader takes is passed over at
// once, and one whose frame never ends is given up on: the frames after it
// are found all the same.
TEST(Frame, DecoderGivesUpOnAStartThatBeginsNoFrame) {
    const Bytes accepted = Encode(protocol::kAccepted, 9);
    BodyLengths lengths;
    lengths.set(2);
    // An answer that lost its length: its type 0x82 reads as a length of 130.
    Bytes stream{0x7E, protocol::kAccepted, 8, 0x12, 0x34};
    stream.insert(stream.end(), accepted.begin(), accepted.end());
    FrameDecoder strict(lengths);
    strict.Feed(stream);
    const std::optional<Frame> frame = strict.Next();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->sequence, 9);
    EXPECT_FALSE(strict.Pending());

    FrameDecoder any;
    any.Feed(stream);
    EXPECT_FALSE(any.Next());  // waits for 130 bytes
    EXPECT_TRUE(any.Pending());
    any.DropStart();
    const std::optional<Frame> found = any.Next();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->sequence, 9);
    EXPECT_EQ(any.discarded(), 5u);
}

// The answers' payloads, as the sketch lays them out and the host reads
// them: each comes back as it went, and a payload of another length is no
// such answer.
TEST(Protocol, AnswersReadBackAsTheyWereLaidOut) {
    std::uint8_t out[protocol::kMaxAnswerPayload] = {};
    const protocol::Result results[] = {
        {0x0DE0, protocol::kStatusOk, 0, 0, 0},
        {0x0FE0, protocol::kStatusWriteFailed, 0, 0, 0},
        {0x05A0, protocol::kStatusMismatch, 0x05A7, 0x7E, 0x7F},
    };
    for (const protocol::Result& result : results) {
        const std::uint8_t length = protocol::encodeResult(result, out);
        protocol::Result back{};
        ASSERT_TRUE(protocol::decodeResult(out, length, back));
        EXPECT_EQ(Bytes(out, out + length),
                  result.status == protocol::kStatusMismatch
                      ? (Bytes{0x05, 0xA0, 4, 0x05, 0xA7, 0x7E, 0x7F})
                      : (Bytes{static_cast<std::uint8_t>(result.address >> 8),
                               static_cast<std::uint8_t>(result.address & 0xFF), result.status}));
        EXPECT_EQ(back.address, result.address);
        EXPECT_EQ(back.status, result.status);
        EXPECT_EQ(back.wrongAddress, result.wrongAddress);
        EXPECT_EQ(back.read, result.read);
        EXPECT_EQ(back.expected, result.expected);
        EXPECT_FALSE(protocol::decodeResult(out, static_cast<std::uint8_t>(length - 1), back));
    }
    const Bytes mismatchWithoutByte{0x05, 0xA0, protocol::kStatusMismatch};
    protocol::Result back{};
    EXPECT_FALSE(protocol::decodeResult(mismatchWithoutByte.data(), 3, back));

    const std::uint8_t length = protocol::encodeHelloAnswer({1, protocol::kFlagEeprom}, out);
    EXPECT_EQ(Bytes(out, out + length), (Bytes{'F', 'V', '1', 'P', 1, 1}));
    protocol::HelloAnswer hello{};
    ASSERT_TRUE(protocol::decodeHelloAnswer(out, length, hello));
    EXPECT_EQ(hello.version, 1);
    EXPECT_EQ(hello.flags, protocol::kFlagEeprom);
    out[0] = 'f';
    EXPECT_FALSE(protocol::decodeHelloAnswer(out, length, hello));
}

using test::Erased;
using test::SimulatedBoard;
using Image = BankBytes;
using test::kByteTime;
using Micros = std::chrono::microseconds;

Programmer SessionWith(SimulatedBoard& board) {
    return Programmer(board, [&board] { return board.Clock(); });
}

Image Pattern() {
    Image image;
    for (std::size_t i = 0; i < image.size(); ++i) {
        image[i] = static_cast<std::uint8_t>(i * 7 + i / 256);  // every byte value, 0x7E too
    }
    return image;
}

const std::vector<std::size_t> kAllPrograms{0, 1, 2, 3, 4, 5, 6, 7};

template <class Kind>
bool Is(const std::optional<Problem>& problem) {
    return problem && std::holds_alternative<Kind>(*problem);
}

TEST(Programmer, Connects) {
    struct Case {
        const char* name;
        void (*setUp)(SimulatedBoard&);
        std::optional<Problem> problem;
    };
    const Case cases[] = {
        {"answers", [](SimulatedBoard&) {}, std::nullopt},
        // Resets as the port opens: its boot loader drops the first hellos.
        {"resets", [](SimulatedBoard& b) { b.bootFor = 450ms; }, std::nullopt},
        {"another version", [](SimulatedBoard& b) { b.version = 2; }, problem::Version{2}},
        {"no EEPROM", [](SimulatedBoard& b) { b.eeprom = false; }, problem::NoEeprom{}},
        // Hello goes every 100 ms for 3 s; nothing answers for 5 s.
        {"silent", [](SimulatedBoard& b) { b.runs = false; }, problem::NoAnswer{0}},
        {"another program",
         [](SimulatedBoard& b) {
             b.runs = false;
             b.noise = "READY\r\n";
         },
         problem::NoAnswer{7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedBoard board;
        c.setUp(board);
        Programmer programmer = SessionWith(board);
        const ConnectResult result = programmer.Connect();
        EXPECT_EQ(result.problem, c.problem);
        if (!c.problem) {
            EXPECT_TRUE(result.info.eeprom);
            ASSERT_FALSE(board.hellos.empty());
            EXPECT_GE(board.hellos.front(), board.bootFor);
            EXPECT_LT(board.now, board.bootFor + 150ms);
        }
        if (Is<problem::NoAnswer>(c.problem)) {
            EXPECT_GE(board.now, 5s);
        }
    }
}

TEST(Programmer, HelloGoesForThreeSecondsThenWaitsUntilFive) {
    SimulatedBoard board;
    board.runs = false;
    Programmer programmer = SessionWith(board);
    EXPECT_EQ(programmer.Connect().problem, Problem(problem::NoAnswer{0}));
    EXPECT_EQ(board.sent, std::vector<std::size_t>(30, FrameSize(0)));
    EXPECT_GE(board.now, 5s);
    EXPECT_LT(board.now, 5100ms);
}

TEST(Programmer, StopsSayingHelloWhenCancelled) {
    SimulatedBoard board;
    board.runs = false;
    Programmer programmer = SessionWith(board);
    EXPECT_EQ(programmer.Connect([&] { return board.now >= 1s; }).problem,
              Problem(problem::Cancelled{}));
    EXPECT_LT(board.now, 1200ms);
}

// Only the programs given are written, whole, each page once; the rest of
// the EEPROM stays as it was. Never more than the receive buffer holds is
// waiting for the board.
TEST(Programmer, WritesTheProgramsGivenAndLeavesTheOthers) {
    SimulatedBoard board;
    for (std::size_t i = 0; i < kBankBytes; ++i) board.memory[i] = static_cast<std::uint8_t>(i);
    const Image before = board.memory;
    const Image image = Pattern();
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

// What stops a write, and the exact account of the programs: those written
// and verified, and those with a piece sent and not confirmed.
TEST(Programmer, AccountsForEveryProgramWhenAWriteStops) {
    struct Case {
        const char* name;
        void (*setUp)(SimulatedBoard&);
        std::optional<std::size_t> cancelAfter;  // pages done
        Problem problem;
        std::vector<std::size_t> written;
        std::vector<std::size_t> incomplete;
    };
    const Case cases[] = {
        // 0x5A7 is in program 2. The board finishes the piece after it and
        // refuses the rest.
        {"wrong byte",
         [](SimulatedBoard& b) { b.corrupt = 0x5A7; },
         {},
         problem::Mismatch{0x5A7, static_cast<std::uint8_t>(Pattern()[0x5A7] ^ 1),
                           Pattern()[0x5A7]},
         {0, 1},
         {2}},
        // In the last page of program 2: the first of program 3 is written.
        {"wrong byte at a program's end",
         [](SimulatedBoard& b) { b.corrupt = 0x5FF; },
         {},
         problem::Mismatch{0x5FF, static_cast<std::uint8_t>(Pattern()[0x5FF] ^ 1),
                           Pattern()[0x5FF]},
         {0, 1},
         {2, 3}},
        {"line drops",
         [](SimulatedBoard& b) { b.dropAfter = 40; },
         {},
         problem::LineDropped{u"Input/output error"},
         {0, 1},
         {2}},
        // The first page of program 1 unconfirmed, its second on its way.
        {"line drops at a program's end",
         [](SimulatedBoard& b) { b.dropAfter = 16; },
         {},
         problem::LineDropped{u"Input/output error"},
         {0},
         {1}},
        {"board falls silent",
         [](SimulatedBoard& b) { b.silentAfter = 40; },
         {},
         problem::Silent{},
         {0, 1},
         {2}},
        // Ctrl-C: the pieces on their way are finished, no more are sent.
        {"cancelled", [](SimulatedBoard&) {}, 40, problem::Cancelled{}, {0, 1}, {2}},
        // The pieces on their way end program 0; program 1 is not begun.
        {"cancelled at a program's end", [](SimulatedBoard&) {}, 13, problem::Cancelled{}, {0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedBoard board;
        c.setUp(board);
        Programmer programmer = SessionWith(board);
        ASSERT_FALSE(programmer.Connect().problem);
        std::size_t done = 0;
        const WriteResult result = programmer.Write(
            Pattern(), kAllPrograms, [&done](std::size_t bytes, std::size_t) { done = bytes; },
            [&] { return c.cancelAfter && done >= *c.cancelAfter * protocol::kPageBytes; });
        EXPECT_EQ(result.problem, c.problem);
        EXPECT_EQ(result.written, c.written);
        EXPECT_EQ(result.incomplete, c.incomplete);
        // Nothing written beyond the programs accounted for.
        for (std::size_t i = 0; i < kBankBytes; ++i) {
            const std::size_t program = i / kProgramBytes;
            if (std::count(c.written.begin(), c.written.end(), program) != 0) {
                ASSERT_EQ(board.memory[i], Pattern()[i]) << i;
            } else if (std::count(c.incomplete.begin(), c.incomplete.end(), program) == 0) {
                ASSERT_EQ(board.memory[i], 0xFF) << i;
            }
        }
    }
}

TEST(Programmer, ReadsTheWholeEeprom) {
    SimulatedBoard board;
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

// Sequence numbers run on across the session, so that a late answer to an
// earlier write never meets a request of the same number.
TEST(Programmer, NumbersRequestsOnAcrossTheSession) {
    SimulatedBoard board;
    Programmer programmer = SessionWith(board);
    ASSERT_FALSE(programmer.Connect().problem);
    ASSERT_FALSE(programmer.Write(Pattern(), {0}).problem);
    ASSERT_FALSE(programmer.Write(Pattern(), {1}).problem);
    ASSERT_FALSE(programmer.Read().problem);
    ASSERT_FALSE(programmer.Write(Pattern(), kAllPrograms).problem);
    Bytes expected;
    for (std::size_t i = 0; i < 16 + 16 + 32 + 128; ++i) {
        expected.push_back(static_cast<std::uint8_t>(i % 255 + 1));
    }
    EXPECT_EQ(board.sequences, expected);
}

// A whole-bank flash with one byte lost, flipped or turned into a start
// byte: every byte of every request and every answer in turn. Each ends
// written and verified, within a second of the undisturbed flash.
#if defined(__SANITIZE_ADDRESS__)
#define TARVIK_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARVIK_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef TARVIK_ADDRESS_SANITIZER
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

// Which bytes the sweep below damages: every one, natively. AddressSanitizer
// makes the sweep some 70 times slower, and a smaller one gives it the same
// paths to watch: every byte of the first frames each way (every field of
// hello, of pages and of their answers), then every 37th, which comes to each
// place of a 40-byte page in turn.
bool Swept(std::size_t index) {
    return !kAddressSanitizer || index < 128 || index % 37 == 0;
}

TEST(Programmer, AnySingleBadByteEndsInAVerifiedBank) {
    const Image image = Pattern();
    const auto flash = [&image](std::optional<SimulatedBoard::Fault> fault) {
        SimulatedBoard board;
        board.fault = fault;
        Programmer programmer = SessionWith(board);
        const ConnectResult connected = programmer.Connect();
        const WriteResult result = programmer.Write(image, kAllPrograms);
        return std::tuple(connected.problem, result, board.memory == image, board.now,
                          board.toBoardBytes, board.toHostBytes);
    };
    const auto [ignored, calm, calmImage, calmTime, requests, answers] = flash(std::nullopt);
    ASSERT_FALSE(calm.problem);
    ASSERT_TRUE(calmImage);
    std::size_t runs = 0;
    for (const bool toBoard : {true, false}) {
        for (std::size_t index = 0; index < (toBoard ? requests : answers); ++index) {
            if (!Swept(index)) continue;
            for (const auto damage : {SimulatedBoard::Damage::Lose, SimulatedBoard::Damage::Flip,
                                      SimulatedBoard::Damage::MakeStart}) {
                const auto [connected, result, same, time, toB, toH] =
                    flash(SimulatedBoard::Fault{toBoard, index, damage});
                ++runs;
                if (!connected && !result.problem && same && result.written == kAllPrograms &&
                    time <= calmTime + 1s) {
                    continue;
                }
                ADD_FAILURE() << (toBoard ? "request" : "answer") << " byte " << index << " damage "
                              << static_cast<int>(damage) << ": took " << (time - calmTime).count()
                              << " us more, " << (connected ? "no connection, " : "")
                              << (result.problem ? "a problem, " : "") << result.written.size()
                              << " programs written";
                return;
            }
        }
    }
    std::size_t swept = 0;
    for (std::size_t index = 0; index < requests + answers; ++index) {
        swept += Swept(index < requests ? index : index - requests);
    }
    EXPECT_EQ(runs, 3 * swept);
}

// A second reader on the port takes a share of the board's bytes. Whatever
// comes of it, the account is true: the programs said written are, the
// others are untouched unless said to be incomplete, and those are at most
// two. Where answers keep going missing, the problem says so.
TEST(Programmer, AccountStaysTrueWithASecondReader) {
    const Image image = Pattern();
    std::size_t missing = 0;
    for (const unsigned percent : {5u, 20u, 40u, 60u}) {
        for (unsigned seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(testing::Message() << percent << "% seed " << seed);
            SimulatedBoard board;
            Programmer programmer = SessionWith(board);
            if (programmer.Connect().problem) continue;
            board.stolenPercent = percent;
            board.stealing.seed(seed);
            const WriteResult result = programmer.Write(image, kAllPrograms);
            if (Is<problem::AnswersMissing>(result.problem)) ++missing;
            EXPECT_TRUE(!result.problem || Is<problem::AnswersMissing>(result.problem) ||
                        Is<problem::Silent>(result.problem));
            EXPECT_LE(result.incomplete.size(), 2u);
            for (std::size_t program = 0; program < kProgramsPerBank; ++program) {
                const auto begin = static_cast<std::ptrdiff_t>(program * kProgramBytes);
                const bool written =
                    std::equal(image.begin() + begin, image.begin() + begin + kProgramBytes,
                               board.memory.begin() + begin);
                const bool erased = std::all_of(board.memory.begin() + begin,
                                                board.memory.begin() + begin + kProgramBytes,
                                                [](std::uint8_t b) { return b == 0xFF; });
                if (std::count(result.written.begin(), result.written.end(), program) != 0) {
                    EXPECT_TRUE(written) << program;
                } else if (std::count(result.incomplete.begin(), result.incomplete.end(),
                                      program) == 0) {
                    EXPECT_TRUE(erased) << program;
                }
            }
        }
    }
    EXPECT_GT(missing, 0u);
}

}  // namespace
}  // namespace tarvik::board
