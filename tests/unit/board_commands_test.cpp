// tarvik-cli's board commands run in process: the serial ports, the terminal
// and the board behind the port are the test's (the board on simulated
// time), the files real.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "capturing_console.h"
#include "carried_firmware.h"
#include "cli.h"
#include "simulated_board.h"
#include "test_files.h"

namespace tarvik {
namespace {

using test::SimulatedBoard;

std::u16string U16(const std::filesystem::path& path) {
    return path.u16string();
}

std::string Text(std::u16string_view text) {
    return std::string(text.begin(), text.end());  // ASCII only, for traces
}

// The board's bytes as a file holds them.
std::string Bytes(const BankBytes& bank) {
    return std::string(bank.begin(), bank.end());
}

// The line to the board, as a port opened on it.
class BoardLine final : public SerialPort {
public:
    explicit BoardLine(SimulatedBoard& board) : board_(board) {}
    void Write(std::span<const std::uint8_t> bytes) override { board_.Write(bytes); }
    std::size_t Read(std::span<std::uint8_t> buffer, std::chrono::milliseconds timeout) override {
        return board_.Read(buffer, timeout);
    }

private:
    SimulatedBoard& board_;
};

// Ports that lead to the one simulated board, or fail to open as told, and
// the board's own clock.
class TestPorts final : public SerialPorts {
public:
    explicit TestPorts(SimulatedBoard& board) : board_(board) {}

    std::vector<std::u16string> listed;  // what List finds
    PortProblem problem = PortProblem::None;
    std::u16string reason;
    PortHolder holder;
    std::vector<std::u16string> opened;  // the names asked for
    std::vector<std::u16string> lines;   // the paths that are lines or terminals

    PortOpenResult Open(std::u16string_view name) override {
        opened.emplace_back(name);
        PortOpenResult result;
        if (problem == PortProblem::None) {
            result.port = std::make_unique<BoardLine>(board_);
        } else {
            result.problem = problem;
            result.reason = reason;
            result.holder = holder;
        }
        return result;
    }
    std::vector<std::u16string> List() override { return listed; }
    bool IsLine(std::u16string_view path) const override {
        return std::find(lines.begin(), lines.end(), path) != lines.end();
    }
    std::u16string_view Place() const override { return u"/dev/serial/by-id/*"; }
    std::chrono::steady_clock::time_point Now() const override { return board_.Clock(); }

private:
    SimulatedBoard& board_;
};

// A terminal of given widths (one per question, the last kept) whose user
// asks to stop when `stop` says so.
class TestTerminal final : public cli::Terminal {
public:
    bool terminal = false;
    std::vector<std::size_t> columns{80};
    std::function<bool()> stop = [] { return false; };

    bool ErrorIsTerminal() const override { return terminal; }
    std::size_t ErrorColumns() const override {
        return columns[std::min(asked_++, columns.size() - 1)];
    }
    std::unique_ptr<cli::Interrupts> CatchInterrupts() override {
        return std::make_unique<Stop>(stop);
    }

private:
    class Stop final : public cli::Interrupts {
    public:
        explicit Stop(std::function<bool()> stop) : stop_(std::move(stop)) {}
        bool Interrupted() const override { return stop_(); }

    private:
        std::function<bool()> stop_;
    };

    mutable std::size_t asked_ = 0;
};

class BoardCommandTest : public testing::Test {
protected:
    int Run(std::vector<std::u16string> arguments) {
        return cli::Run(arguments, {console_, NativeFileSystem(), *encoder_, ports_, terminal_,
                                    Language::English});
    }

    // A data file copied into the folder; its path.
    std::u16string Copy(const char* name) {
        test::WriteBytes(dir_ / name, test::ReadBytes(test::DataDir() / name));
        return U16(dir_ / name);
    }

    BankBytes Bank(const char* name) const {
        const std::string bytes = test::ReadBytes(test::DataDir() / name);
        BankBytes bank{};
        EXPECT_EQ(bytes.size(), bank.size());
        std::copy_n(bytes.begin(), std::min(bytes.size(), bank.size()), bank.begin());
        return bank;
    }

    test::TempDir dir_;
    SimulatedBoard board_;
    TestPorts ports_{board_};
    TestTerminal terminal_;
    test::CapturingConsole console_;
    std::unique_ptr<NarrowEncoder> encoder_ = MakeNativeNarrowEncoder();
};

// "auto" finds the one port there is; the bank goes onto the board and
// comes back into an image, and -v says what came from where.
TEST_F(BoardCommandTest, FlashesAndReadsBackThroughTheOnePortThereIs) {
    const std::u16string port = u"/dev/serial/by-id/usb-Arduino_Uno-if00";
    ports_.listed = {port};
    const std::u16string bank = Copy("bank1.hex");
    const std::u16string image = U16(dir_ / "image.bin");

    ASSERT_EQ(Run({u"--flash", u"auto", u"-v", bank}), cli::kExitSuccess) << Text(console_.err);
    std::u16string said =
        port + u": fv1_programmer, protocol version 1, EEPROM at I2C address 0x50\n";
    for (char16_t program = u'0'; program <= u'7'; ++program) {
        said += port + u": program " + program + u" from " + bank + u"\n";
    }
    said += port + u": programs 0, 1, 2, 3, 4, 5, 6, 7 written and verified\n";
    EXPECT_EQ(console_.out, said);
    EXPECT_EQ(console_.err, u"");
    EXPECT_EQ(Bytes(board_.memory), Bytes(Bank("bank1.bin")));

    console_.out.clear();
    ASSERT_EQ(Run({u"--read", u"auto", image}), cli::kExitSuccess) << Text(console_.err);
    EXPECT_EQ(console_.out, image + u": 4096 bytes read from " + port + u"\n");
    EXPECT_EQ(test::ReadBytes(dir_ / "image.bin"), Bytes(Bank("bank1.bin")));
    EXPECT_EQ(ports_.opened, std::vector<std::u16string>(2, port));
    EXPECT_EQ(dir_.Listing(), "bank1.hex image.bin");
}

// "auto" with no port or several opens none and says which there are; a
// port that will not open is named with the system's reason. Nothing goes
// to the board, and an image --read would have replaced stays as it was.
TEST_F(BoardCommandTest, SaysWhyNoPortWasOpenedAndLeavesTheImage) {
    struct Case {
        const char* name;
        std::vector<std::u16string> listed;
        const char16_t* port;
        PortProblem problem;
        std::u16string err;
    };
    const Case cases[] = {
        {"none found",
         {},
         u"auto",
         PortProblem::None,
         u"tarvik-cli: auto: no USB serial port found (/dev/serial/by-id/*); connect the board "
         u"or name its PORT\n"},
        {"several",
         {u"/dev/ttyACM0", u"/dev/ttyUSB0"},
         u"auto",
         PortProblem::None,
         u"tarvik-cli: auto: 2 serial ports found, name the board's: /dev/ttyACM0, "
         u"/dev/ttyUSB0\n"},
        {"missing",
         {},
         u"COM8",
         PortProblem::Missing,
         u"tarvik-cli: COM8: cannot open the serial port (the reason)\n"},
        {"busy",
         {},
         u"COM8",
         PortProblem::Busy,
         u"tarvik-cli: COM8: cannot open the serial port (the reason); another program, such as "
         u"a serial monitor, may hold it\n"},
        {"not serial",
         {},
         u"COM8",
         PortProblem::NotSerial,
         u"tarvik-cli: COM8: not a serial port (the reason)\n"},
        {"this terminal",
         {},
         u"/dev/pts/3",
         PortProblem::ThisTerminal,
         u"tarvik-cli: /dev/pts/3 is this terminal, not a serial port to a board\n"},
        {"held elsewhere",
         {},
         u"/dev/ttyACM0",
         PortProblem::HeldElsewhere,
         u"tarvik-cli: /dev/ttyACM0: the port is open in another program (PID 4242 "
         u"screen); close it first\n"},
    };
    for (const Case& c : cases) {
        for (const char16_t* mode : {u"--flash", u"--read"}) {
            SCOPED_TRACE(std::string(c.name) + " " + Text(mode));
            test::TempDir dir;
            test::WriteBytes(dir / "bank1.hex", ":0400000001020304F2\n:00000001FF\n");
            test::WriteBytes(dir / "old.bin", "an older backup");
            ports_.opened.clear();
            ports_.listed = c.listed;
            ports_.problem = c.problem;
            ports_.reason = u"the reason";
            ports_.holder = {4242, u"screen"};
            console_ = {};
            const std::u16string file = U16(dir / (mode[2] == u'f' ? "bank1.hex" : "old.bin"));
            EXPECT_EQ(Run({mode, c.port, file}), cli::kExitFailure);
            EXPECT_EQ(console_.err, c.err);
            EXPECT_EQ(console_.out, u"");
            EXPECT_EQ(ports_.opened.size(), c.problem == PortProblem::None ? 0u : 1u);
            EXPECT_EQ(test::ReadBytes(dir / "old.bin"), "an older backup");
            EXPECT_EQ(dir.Listing(), "bank1.hex old.bin");
        }
    }
    EXPECT_EQ(board_.toBoardBytes, 0u);
}

// --read sends no image into a line: an IMAGE that is the PORT itself, or
// any line or terminal, is refused before a port is opened or staged.
TEST_F(BoardCommandTest, ReadRefusesAnImageThatIsALine) {
    ports_.listed = {u"/dev/ttyACM0"};
    ports_.lines = {u"/dev/ttyACM0", u"/dev/pts/3"};
    for (const auto& [port, image] :
         std::vector<std::pair<std::u16string, std::u16string>>{{u"/dev/ttyACM0", u"/dev/ttyACM0"},
                                                                {u"auto", u"/dev/ttyACM0"},
                                                                {u"/dev/ttyACM0", u"/dev/pts/3"},
                                                                {u"COM3", u"COM3"}}) {
        SCOPED_TRACE(Text(port + u" " + image));
        console_ = {};
        EXPECT_EQ(Run({u"--read", port, image}), cli::kExitFailure);
        EXPECT_EQ(console_.err, u"tarvik-cli: IMAGE.bin '" + image +
                                    u"' is a serial line or a terminal, not a file: the image "
                                    u"would go into the line; name a file, such as chip.bin\n");
        EXPECT_EQ(console_.out, u"");
    }
    EXPECT_TRUE(ports_.opened.empty());
    EXPECT_EQ(board_.toBoardBytes, 0u);
}

// On a terminal the bar fits in one column less than the terminal has,
// drops its cells and then its count where there is no room for them, is
// drawn again when the width changes, and goes at the end; elsewhere, and
// with -q, there is none.
TEST_F(BoardCommandTest, ProgressBarFitsTheTerminalAndGoesAtTheEnd) {
    struct Case {
        const char* name;
        bool terminal;
        std::vector<std::size_t> columns;  // one per frame, the last kept
        std::u16string last;               // the last frame drawn
        std::size_t room;                  // of every frame from the fourth on
    };
    const Case cases[] = {
        {"unknown width", true, {0}, u"[################################] 512/512 bytes", 79},
        {"30 columns", true, {30}, u"[#############] 512/512 bytes", 29},
        {"no room for cells", true, {16}, u"512/512 bytes", 15},
        {"no room at all", true, {12}, u"", 11},
        {"narrowed", true, {100, 100, 100, 30}, u"[#############] 512/512 bytes", 29},
        {"not a terminal", false, {80}, u"", 79},
    };
    const std::u16string bank = Copy("bank1.hex");
    for (const Case& c : cases) {
        for (const bool quiet : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (quiet ? " -q" : ""));
            terminal_ = {};
            terminal_.terminal = c.terminal;
            terminal_.columns = c.columns;
            console_ = {};
            std::vector<std::u16string> arguments{u"--flash", u"COM3", u"--slot", u"1",
                                                  u"--from",  u"2",    bank};
            if (quiet) arguments.insert(arguments.begin(), u"-q");
            ASSERT_EQ(Run(arguments), cli::kExitSuccess) << Text(console_.err);
            EXPECT_EQ(console_.out, quiet ? u"" : u"COM3: program 1 written and verified\n");
            if (quiet || c.last.empty()) {
                EXPECT_EQ(console_.err, u"");
                continue;
            }
            // Frames one after the other, each between carriage returns,
            // then blanks over what the last width holds.
            std::vector<std::u16string> frames;
            for (std::size_t at = 0; at + 1 < console_.err.size();) {
                ASSERT_EQ(console_.err[at], u'\r');
                const std::size_t end = console_.err.find(u'\r', at + 1);
                ASSERT_NE(end, std::u16string::npos);
                frames.push_back(console_.err.substr(at + 1, end - at - 1));
                at = end + 1;
            }
            ASSERT_GE(frames.size(), 5u);
            std::size_t widest = 0;  // at the last width
            for (std::size_t i = 3; i + 1 < frames.size(); ++i) {
                EXPECT_LE(frames[i].size(), c.room) << Text(frames[i]);
                widest = std::max(widest, frames[i].size());
            }
            EXPECT_EQ(frames[frames.size() - 2], c.last);
            EXPECT_EQ(frames.back(), std::u16string(widest, u' '));
        }
    }
    // The program went each time; nothing else did.
    EXPECT_EQ(board_.written.size(), 12 * 16u);
}

// Ctrl-C while the bank goes: the pages on their way are finished and the
// account says what is on the board; --read keeps the image it would have
// replaced.
TEST_F(BoardCommandTest, InterruptedSaysHowFarItCame) {
    struct Case {
        std::size_t pagesWritten;  // when the user asks to stop
        std::size_t verified;      // programs
        std::u16string account;
    };
    const Case cases[] = {
        {0, 0, u""},
        {1, 0, u"tarvik-cli: COM3: no program written; program 0 may be incomplete\n"},
        {15, 1, u"tarvik-cli: COM3: program 0 written and verified; program 1 may be incomplete\n"},
        {40, 2,
         u"tarvik-cli: COM3: programs 0, 1 written and verified; program 2 may be "
         u"incomplete\n"},
        // The last page had gone when the user asked.
        {128, 8, u"tarvik-cli: COM3: programs 0, 1, 2, 3, 4, 5, 6, 7 written and verified\n"},
    };
    const std::u16string bank = Copy("bank1.hex");
    const BankBytes expected = Bank("bank1.bin");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pagesWritten);
        board_ = SimulatedBoard();
        console_ = {};
        terminal_.stop = [this, &c] { return board_.written.size() >= c.pagesWritten; };
        EXPECT_EQ(Run({u"--flash", u"COM3", bank}), cli::kExitFailure);
        EXPECT_EQ(console_.err, u"tarvik-cli: COM3: interrupted\n" + c.account);
        EXPECT_EQ(console_.out, u"");
        const auto at = [](std::size_t program) {
            return static_cast<std::ptrdiff_t>(std::min(program, kProgramsPerBank) * kProgramBytes);
        };
        EXPECT_TRUE(
            std::equal(expected.begin(), expected.begin() + at(c.verified), board_.memory.begin()));
        // Nothing after the program that may be incomplete.
        EXPECT_TRUE(std::all_of(board_.memory.begin() + at(c.verified + 1), board_.memory.end(),
                                [](std::uint8_t byte) { return byte == 0xFF; }));
    }

    for (const std::size_t bytesRead : {0u, 100u}) {
        SCOPED_TRACE(bytesRead);
        test::WriteBytes(dir_ / "old.bin", "an older backup");
        board_ = SimulatedBoard();
        console_ = {};
        terminal_.stop = [this, bytesRead] { return board_.toHostBytes >= bytesRead; };
        EXPECT_EQ(Run({u"--read", u"COM3", U16(dir_ / "old.bin")}), cli::kExitFailure);
        EXPECT_EQ(console_.err, u"tarvik-cli: COM3: interrupted\n");
        EXPECT_EQ(test::ReadBytes(dir_ / "old.bin"), "an older backup");
        EXPECT_EQ(dir_.Listing(), "bank1.hex old.bin");
    }
}

// --install-programmer keeps the line's time as well: where no boot loader
// answers, it gives up after the line's 10 s.
TEST_F(BoardCommandTest, InstallGivesUpOnASilentBoardInTheLinesTime) {
    if (board::CarriedFirmware().empty()) GTEST_SKIP() << "built without the programmer firmware";
    board_.runs = false;
    EXPECT_EQ(Run({u"--install-programmer", u"COM3"}), cli::kExitFailure);
    EXPECT_EQ(console_.err,
              u"tarvik-cli: COM3: no boot loader answers within 10 s at 115200 or 57600 baud; "
              u"press the Uno's reset button just before you run this, or it is not an Uno\n");
    EXPECT_GE(board_.now, std::chrono::seconds(10));
    EXPECT_LT(board_.now, std::chrono::milliseconds(10500));
}

}  // namespace
}  // namespace tarvik
