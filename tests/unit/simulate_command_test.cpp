// tarvik-cli --simulate in process, with a terminal of the test's: the
// progress bar of a long input, and a run the user stops, which leaves
// neither OUT.wav nor a part of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "capturing_console.h"
#include "cli.h"
#include "file_io.h"
#include "narrow_encoder.h"
#include "serial_port.h"
#include "terminal.h"
#include "test_files.h"
#include "wav_file.h"

namespace tarvik {
namespace {

// Standard error a terminal 80 columns wide; the user asks to stop after
// `stopAfter` questions (never when 0).
class Terminal final : public cli::Terminal {
public:
    std::size_t stopAfter = 0;
    bool ErrorIsTerminal() const override { return true; }
    std::size_t ErrorColumns() const override { return 80; }
    std::unique_ptr<cli::Interrupts> CatchInterrupts() override {
        return std::make_unique<Asked>(stopAfter);
    }

private:
    class Asked final : public cli::Interrupts {
    public:
        explicit Asked(std::size_t after) : after_(after) {}
        bool Interrupted() const override { return after_ != 0 && ++asked_ >= after_; }

    private:
        std::size_t after_;
        mutable std::size_t asked_ = 0;
    };
};

class SimulateCommand : public testing::Test {
protected:
    void SetUp() override {
        // 12 s of silence at the clock's rate, and an empty program (named by --program).
        std::string wav = audio::WavHeader(12 * 32768, 32768);
        audio::AppendFrames(std::vector<audio::Word>(2 * 12 * 32768, 0), wav);
        test::WriteBytes(dir_ / "in.wav", wav);
        std::string program;
        for (int i = 0; i < 128; ++i) program += std::string("\x00\x00\x00\x11", 4);
        test::WriteBytes(dir_ / "prog.bin", program);
    }

    int Run(const char* input = "in.wav", std::vector<std::u16string> more = {}) {
        std::vector<std::u16string> arguments{u"--simulate", Path(input), Path("out.wav"),
                                              u"--program",  u"0",        Path("prog.bin")};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return cli::Run(arguments, {console_, NativeFileSystem(), *encoder_, NativeSerialPorts(),
                                    terminal_, Language::English});
    }
    std::u16string Path(const char* name) const { return (dir_ / name).u16string(); }

    test::TempDir dir_;
    Terminal terminal_;
    test::CapturingConsole console_;
    std::unique_ptr<NarrowEncoder> encoder_ = MakeNativeNarrowEncoder();
};

TEST_F(SimulateCommand, ALongInputShowsItsProgressOnTheTerminal) {
    ASSERT_EQ(Run(), 0);
    EXPECT_NE(console_.err.find(u"] 393216/393216 frames\r"), std::u16string::npos);
    // The bar goes before the run ends: the last thing written blanks it.
    const std::u16string& err = console_.err;
    ASSERT_GE(err.size(), 2u);
    const std::size_t blank = err.rfind(u'\r', err.size() - 2);
    ASSERT_NE(blank, std::u16string::npos);
    EXPECT_EQ(err.substr(blank), u"\r" + std::u16string(err.size() - blank - 2, u' ') + u"\r");
    EXPECT_EQ(test::ReadBytes(dir_ / "out.wav").size(), 44u + 6u * 12u * 32768u);
}

// IN.wav at another rate is converted first, under a bar of its own: 10 s
// at 2000 Hz to a clock of 1000 Hz.
TEST_F(SimulateCommand, ALongInputAtAnotherRateShowsItsConversion) {
    std::string wav = audio::WavHeader(10 * 2000, 2000);
    audio::AppendFrames(std::vector<audio::Word>(2 * 10 * 2000, 0), wav);
    test::WriteBytes(dir_ / "slow.wav", wav);
    ASSERT_EQ(Run("slow.wav", {u"--clock", u"1000"}), 0);
    const std::size_t converted = console_.err.find(u"] 20000/20000 frames converted\r");
    EXPECT_NE(converted, std::u16string::npos);
    EXPECT_GT(console_.err.find(u"] 10000/10000 frames\r"), converted);
    EXPECT_EQ(test::ReadBytes(dir_ / "out.wav").size(), 44u + 6u * 10u * 1000u);
}

// Stopped at the first of the conversion's two blocks (40 s at 2000 Hz).
TEST_F(SimulateCommand, AConversionStoppedLeavesNoOutput) {
    std::string wav = audio::WavHeader(40 * 2000, 2000);
    audio::AppendFrames(std::vector<audio::Word>(2 * 40 * 2000, 0), wav);
    test::WriteBytes(dir_ / "slow.wav", wav);
    terminal_.stopAfter = 1;
    EXPECT_EQ(Run("slow.wav", {u"--clock", u"1000"}), 1);
    EXPECT_NE(console_.err.find(u"tarvik-cli: " + Path("out.wav") + u": stopped; not written\n"),
              std::u16string::npos);
    EXPECT_EQ(console_.err.find(u"80000/80000"), std::u16string::npos);
    EXPECT_EQ(dir_.Listing(), "in.wav prog.bin slow.wav");
}

TEST_F(SimulateCommand, AStoppedRunLeavesNoOutput) {
    terminal_.stopAfter = 3;
    EXPECT_EQ(Run(), 1);
    EXPECT_NE(console_.err.find(u"tarvik-cli: " + Path("out.wav") + u": stopped; not written\n"),
              std::u16string::npos);
    EXPECT_EQ(dir_.Listing(), "in.wav prog.bin");
}

}  // namespace
}  // namespace tarvik
