// An upload through the Uno's boot loader against a scripted boot loader
// that answers as STK500 version 1 says, on simulated time: bytes lost while
// it starts, the older boot loader's baud rate, another chip, a page that
// reads back wrong, silence.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <deque>
#include <optional>
#include <variant>
#include <vector>

#include "boot_loader.h"
#include "install.h"
#include "install_words.h"

namespace tarvik::board {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;
namespace up = upload_problem;

constexpr std::size_t kFlash = 0x8000;
constexpr std::uint8_t kBootByte = 0xB0;  // what the boot section holds

// The boot loader: it parses requests byte by byte, as it reads them, and
// falls silent for good (it starts the sketch) on a request that does not
// end with 0x20, as Optiboot does.
struct ScriptedBootLoader {
    unsigned baud = 115200;
    Time deafUntil{};  // bytes before are lost (it blinks its LED)
    std::array<std::uint8_t, 3> signature = kUnoSignature;
    std::optional<std::uint16_t> corruptPage;  // reads back with a byte flipped
    std::optional<std::size_t> silentAfter;    // requests answered before it goes quiet
    bool silent = false;

    std::array<std::uint8_t, kFlash> flash{};
    Bytes input;
    std::size_t requests = 0;
    std::size_t pagesWritten = 0;
    std::size_t syncs = 0;
    unsigned resets = 0;
    std::uint16_t address = 0;
    bool left = false;

    ScriptedBootLoader() {
        flash.fill(0xFF);
        std::fill(flash.begin() + kBootSectionStart, flash.end(), kBootByte);
    }

    void Reset(Time now, Time blinkUntil) {
        ++resets;
        input.clear();
        if (!silentAfter || requests < *silentAfter) silent = false;
        deafUntil = std::max(deafUntil, blinkUntil);
        (void)now;
    }

    // The bytes it sends back for what arrived at the line's baud rate.
    Bytes Receive(std::span<const std::uint8_t> bytes, unsigned lineBaud, Time now) {
        Bytes out;
        if (silent || now < deafUntil || lineBaud != baud) return out;
        input.insert(input.end(), bytes.begin(), bytes.end());
        while (!input.empty() && !silent) {
            const std::size_t size = RequestSize();
            if (size == 0 || input.size() < size) break;
            const Bytes request(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(size));
            input.erase(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(size));
            if (request.back() != 0x20 || (silentAfter && requests >= *silentAfter)) {
                silent = true;
                break;
            }
            ++requests;
            Answer(request, out);
        }
        return out;
    }

    std::size_t RequestSize() const {
        switch (input[0]) {
            case 0x55:
                return 4;
            case 0x64:
                return input.size() < 3 ? 0 : 5 + (std::size_t{input[1]} << 8 | input[2]);
            case 0x74:
                return 5;
            default:
                return 2;
        }
    }

    void Answer(const Bytes& request, Bytes& out) {
        out.push_back(0x14);
        switch (request[0]) {
            case 0x30:
                ++syncs;
                break;
            case 0x75:
                out.insert(out.end(), signature.begin(), signature.end());
                break;
            case 0x51:
                left = true;
                break;
            case 0x55:
                address = static_cast<std::uint16_t>((request[1] | request[2] << 8) * 2);
                break;
            case 0x64:
                ++pagesWritten;
                std::copy(request.begin() + 4, request.end() - 1, flash.begin() + address);
                break;
            case 0x74: {
                const std::size_t size = std::size_t{request[1]} << 8 | request[2];
                Bytes page(flash.begin() + address,
                           flash.begin() + address + static_cast<std::ptrdiff_t>(size));
                if (corruptPage == address) page[5] ^= 0x01;
                out.insert(out.end(), page.begin(), page.end());
                break;
            }
            default:
                break;
        }
        out.push_back(0x10);
    }
};

struct Outcome {
    std::optional<UploadProblem> problem;
    Time started{};
    Time ended{};
    std::size_t sent = 0;
    unsigned resets = 0;
    unsigned lineBaud = 0;  // where the steps left the line
    std::size_t done = 0;
    std::size_t total = 0;
};

// Moves a job, started at time 0, on simulated time: what it sends reaches
// the boot loader at once, and the answer comes back 2 ms later. A reset
// starts the boot loader's LED blink, for `blink`. With `stopAfterPages`,
// the job is cancelled once the boot loader has written so many pages.
Outcome RunOnBoard(ScriptedBootLoader& board, LineJob& engine,
                   std::chrono::milliseconds blink = 0ms,
                   std::optional<std::size_t> stopAfterPages = std::nullopt) {
    Outcome run;
    Time now{};
    run.started = now;
    std::deque<std::pair<Time, Bytes>> answers;
    Bytes arrived;
    unsigned lineBaud = UploadEngine::kBauds.front();
    for (int steps = 0; steps < 100000; ++steps) {
        if (stopAfterPages && board.pagesWritten >= *stopAfterPages) engine.Cancel();
        const LineSteps lineSteps = engine.Step(now, arrived);
        arrived.clear();
        for (const LineStep& step : lineSteps) {
            if (const auto* rate = std::get_if<line_step::SetRate>(&step)) {
                lineBaud = rate->baud;
            } else if (std::holds_alternative<line_step::Reset>(step)) {
                ++run.resets;
                board.Reset(now, now + blink);
                answers.clear();
            } else {
                const Bytes& send = std::get<line_step::Send>(step).bytes;
                run.sent += send.size();
                const Bytes answer = board.Receive(send, lineBaud, now);
                if (!answer.empty()) answers.emplace_back(now + 2ms, answer);
            }
        }
        if (!engine.Running()) break;
        const Time wake = engine.WakeAt();
        if (!answers.empty() && answers.front().first <= wake) {
            now = std::max(now, answers.front().first);
            arrived = answers.front().second;
            answers.pop_front();
        } else {
            now = std::max(now, wake);
        }
    }
    run.ended = now;
    run.lineBaud = lineBaud;
    run.done = engine.done();
    run.total = engine.total();
    return run;
}

Outcome Upload(ScriptedBootLoader& board, std::span<const FlashBytes> firmware,
               std::chrono::milliseconds blink = 0ms) {
    UploadEngine engine(firmware);
    engine.Start(Time{});
    Outcome run = RunOnBoard(board, engine, blink);
    run.problem = engine.problem();
    return run;
}

// 300 bytes from 0 (the last of three pages partly), and 2 bytes at 0x1001.
struct Firmware {
    Bytes low = Bytes(300);
    Bytes high{0xA5, 0x5A};
    std::array<FlashBytes, 2> parts;
    Firmware() {
        for (std::size_t i = 0; i < low.size(); ++i) low[i] = static_cast<std::uint8_t>(i * 7);
        parts = {FlashBytes{0, low}, FlashBytes{0x1001, high}};
    }
    std::array<std::uint8_t, kFlash> Expected() const {
        std::array<std::uint8_t, kFlash> flash{};
        flash.fill(0xFF);
        std::copy(low.begin(), low.end(), flash.begin());
        std::copy(high.begin(), high.end(), flash.begin() + 0x1001);
        std::fill(flash.begin() + kBootSectionStart, flash.end(), kBootByte);
        return flash;
    }
};

// The firmware's pages only, padded as erased flash; the boot section as it
// was; every page read back; the boot loader left.
TEST(Upload, WritesAndVerifiesThePagesOfTheFirmware) {
    const Firmware firmware;
    struct Case {
        const char* name;
        unsigned baud;
        std::chrono::milliseconds blink;
        unsigned resets;
    };
    for (const Case& c :
         {Case{"Optiboot", 115200, 0ms, 1}, Case{"bytes lost while it blinks", 115200, 440ms, 1},
          Case{"the older boot loader", 57600, 0ms, 2}}) {
        SCOPED_TRACE(c.name);
        ScriptedBootLoader board;
        board.baud = c.baud;
        const Outcome run = Upload(board, firmware.parts, c.blink);
        ASSERT_FALSE(run.problem.has_value());
        EXPECT_EQ(board.flash, firmware.Expected());
        EXPECT_EQ(board.pagesWritten, 4u);
        EXPECT_TRUE(board.left);
        EXPECT_EQ(run.resets, c.resets);
        EXPECT_EQ(run.lineBaud, UploadEngine::kBauds.front());  // left as it opened
        EXPECT_EQ(run.done, run.total);
        EXPECT_EQ(run.total, 2u * 4 * UploadEngine::kPageBytes);
    }
    EXPECT_EQ(UploadEngine(firmware.parts).dataBytes(), 302u);
}

TEST(Upload, SaysWhatWentWrong) {
    const Firmware firmware;
    const Bytes intoBootSection(2, 0x00);
    const std::array<FlashBytes, 1> tooHigh{FlashBytes{0x7DFF, intoBootSection}};
    struct Case {
        const char* name;
        void (*arrange)(ScriptedBootLoader&);
        std::span<const FlashBytes> firmware;
        UploadProblem problem;
        std::size_t pagesWritten;
    };
    const Case cases[] = {
        {"another chip",
         [](ScriptedBootLoader& b) {
             b.signature = {0x1E, 0x95, 0x14};
         },
         firmware.parts, up::Signature{{0x1E, 0x95, 0x14}}, 0},
        {"a page reads back wrong", [](ScriptedBootLoader& b) { b.corruptPage = 0x0080; },
         firmware.parts, up::Mismatch{0x0080}, 4},
        {"it stops answering", [](ScriptedBootLoader& b) { b.silentAfter = 5; }, firmware.parts,
         up::Silent{}, 1},
        {"nothing answers", [](ScriptedBootLoader& b) { b.silent = true, b.silentAfter = 0; },
         firmware.parts, up::NoBootLoader{}, 0},
        {"the firmware reaches the boot section", [](ScriptedBootLoader&) {}, tooHigh,
         up::BootSection{0x7E00}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedBootLoader board;
        c.arrange(board);
        const auto before = board.flash;
        const Outcome run = Upload(board, c.firmware);
        EXPECT_EQ(run.problem, std::optional<UploadProblem>(c.problem));
        EXPECT_EQ(board.pagesWritten, c.pagesWritten);
        EXPECT_TRUE(std::equal(before.begin() + kBootSectionStart, before.end(),
                               board.flash.begin() + kBootSectionStart));
    }
}

// Nobody answers: syncs one at a time, every try at the other baud rate
// with a reset, and the end after 10 s, not before.
TEST(Upload, GivesUpAfterTenSecondsOfTries) {
    const Firmware firmware;
    ScriptedBootLoader board;
    board.silent = true;
    board.silentAfter = 0;
    const Outcome run = Upload(board, firmware.parts);
    EXPECT_EQ(run.problem, std::optional<UploadProblem>(up::NoBootLoader{}));
    EXPECT_EQ(run.ended - run.started, 10s);
    EXPECT_EQ(run.resets, 4u);
    EXPECT_EQ(run.lineBaud, UploadEngine::kBauds.front());
    EXPECT_EQ(run.sent, 2u * 20);  // a sync every half second
}

// An install stopped after the flash was begun leaves the Uno without a
// whole firmware, and says so and how to mend it; stopped before, the old
// firmware stays, and it says only that it stopped.
TEST(Install, StoppedAfterTheFirstPageSaysTheFirmwareIsIncomplete) {
    const Firmware firmware;
    for (const std::size_t pages : {0u, 1u}) {
        SCOPED_TRACE(pages);
        ScriptedBootLoader board;
        InstallJob job(firmware.parts);
        job.Start(Time{});
        RunOnBoard(board, job, 0ms, pages == 0 ? std::optional<std::size_t>(0) : pages);
        const InstallResult result = job.Result();
        EXPECT_EQ(result.upload, std::optional<UploadProblem>(up::Cancelled{}));
        EXPECT_EQ(result.firmwareIncomplete, pages > 0);
        EXPECT_EQ(InstallFailureWords(result, Language::English),
                  pages > 0 ? u"interrupted; the Uno's firmware is now incomplete: running the "
                              u"install again mends it"
                            : u"interrupted");
    }
}

// The install greets the firmware it started; what answers hello is the
// install's end (here nothing answers: the scripted board stays a boot
// loader).
TEST(Install, GreetsTheFirmwareAfterTheUpload) {
    const Firmware firmware;
    ScriptedBootLoader board;
    InstallJob job(firmware.parts);
    job.Start(Time{});
    const Outcome run = RunOnBoard(board, job);
    const InstallResult result = job.Result();
    EXPECT_FALSE(result.upload.has_value());
    EXPECT_TRUE(board.left);
    EXPECT_EQ(result.hello, std::optional<Problem>(problem::NoAnswer{}));
    EXPECT_EQ(result.dataBytes, 302u);
    EXPECT_GE(run.ended - run.started, 5s);  // hello's time to answer, after the upload
}

}  // namespace
}  // namespace tarvik::board
