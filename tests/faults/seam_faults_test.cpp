// Read and write errors injected through the file seams, the output lock, and
// the descriptors left after many conversions.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "capturing_console.h"
#include "cli.h"
#include "convert_file.h"
#include "hex_record_converter.h"
#include "hex_records.h"
#include "narrow_encoder_posix.h"
#include "recording.h"
#include "test_files.h"
#include "text_recorder.h"

namespace tarvik {
namespace {

using namespace std::string_literals;
using test::HexRecords;
using test::ReadBytes;
using test::WriteBytes;
namespace fs = std::filesystem;

std::u16string U16(const fs::path& path) {
    return path.u16string();
}

// The HEX converter's texts for the complete (LF-ended) lines of bytes, without
// its end text: what a conversion has written when it stops after those bytes.
std::string HexOutputOfCompleteLines(std::string_view bytes) {
    // Feeds each LF-ended line to a fresh converter without its LF, so text after the last LF is
    // dropped; for "abc\nde" only "abc" is converted. Each byte is widened to char16_t on the way
    // in and each char16_t narrowed back on the way out, which keeps the bytes only for ASCII text
    // such as HEX records.
    CHexRecordConverter converter;
    test::TextRecorder out;
    std::size_t start = 0;
    // start moves just past each LF, and the loop ends when no LF follows it.
    for (std::size_t end = bytes.find('\n'); end != std::string_view::npos;
         start = end + 1, end = bytes.find('\n', start)) {
        const std::string_view line = bytes.substr(start, end - start);
        converter.OnLine(std::u16string(line.begin(), line.end()), out);
    }
    const std::u16string all = out.Joined();
    return std::string(all.begin(), all.end());
}

// Keeps the bytes of every write in order, so entry n-1 holds what write n added to the output.
class WriteRecorder final : public ConversionObserver {
public:
    void OnWrite(std::u16string_view, std::string_view bytes) override {
        writes.emplace_back(bytes);
    }
    std::vector<std::string> writes;
};

class SeamFaultTest : public ::testing::Test {
protected:
    std::unique_ptr<NarrowEncoder> encoder_ = MakeCharsetEncoder("UTF-8");
    test::TempDir dir_;
};

// A clean run first records every write; then, for each write number n, a run where write n fails
// must leave exactly writes 1 to n-1 in the output.
TEST_F(SeamFaultTest, WriteErrorAtAnyWriteKeepsExactlyTheEarlierWrites) {
    const std::string header =
        "\xFF\xFE" + test::Utf16Le(u"// bank\nunsigned char a[] = {\n1,\n};\n");
    // A HEX input and a header starting with the UTF-16LE mark; the header's output is named
    // w_c.h.
    for (const auto& [input, output, bytes] :
         {std::tuple{"w.hex", "w.h", HexRecords(130)}, std::tuple{"w.txt", "w_c.h", header}}) {
        SCOPED_TRACE(input);
        test::TempDir dir;
        WriteBytes(dir / input, bytes);
        WriteRecorder recorder;
        ASSERT_TRUE(ConvertFile(U16(dir / input),
                                {NativeFileSystem(), *encoder_, WriteMode::EachText, &recorder})
                        .converted());
        const std::size_t writes = recorder.writes.size();
        // At least four writes, so failures at the first, a middle and the last write are all
        // tried.
        ASSERT_GE(writes, 4u);

        std::string kept;
        for (std::size_t failing = 1; failing <= writes; ++failing) {
            // A new watched file system each round, so the number given to FailWrite counts the
            // writes of this conversion alone.
            test::WatchedFileSystem files(NativeFileSystem());
            files.FailWrite(static_cast<int>(failing));
            EXPECT_EQ(ConvertFile(U16(dir / input), {files, *encoder_}).outcome,
                      Outcome::WriteFailed)
                << "write " << failing;
            EXPECT_EQ(files.openInputs(), 0);
            EXPECT_EQ(files.openOutputs(), 0);
            // kept is the joined writes before the failing one; when write 1 fails it is empty.
            ASSERT_EQ(ReadBytes(dir / output), kept) << "write " << failing;
            kept += recorder.writes[failing - 1];
        }
        EXPECT_EQ(ReadBytes(dir / input), bytes);
        // The listing is sorted, so the smaller name comes first: "w.h w.hex", and "w.txt w_c.h"
        // because '.' sorts before '_'.
        EXPECT_EQ(dir.Listing(), std::min<std::string>(input, output) + " " +
                                     std::max<std::string>(input, output));
    }
}

TEST_F(SeamFaultTest, ReadErrorAtAnyReadKeepsTheLinesReadBefore) {
    // A small chunk makes the input take many reads, so failures land at many offsets.
    constexpr std::size_t kChunk = 64;
    const std::string hex = HexRecords(300);
    WriteBytes(dir_ / "r.hex", hex);
    // HexRecords(300) is 300 data lines of 20 bytes, one 16-byte address line and the 12-byte end
    // line: 6028 bytes, 95 reads of 64 and one more that finds the end, 96 in all.
    const std::size_t reads = (hex.size() + kChunk - 1) / kChunk + 1;  // the last finds the end
    // failing runs one past the last read, so the final round injects nothing and must convert
    // fully.
    for (std::size_t failing = 1; failing <= reads + 1; ++failing) {
        test::WatchedFileSystem files(NativeFileSystem());
        files.FailRead(static_cast<int>(failing));
        ConversionContext context{files, *encoder_};
        context.chunkSize = kChunk;
        std::string expected;
        const ConversionResult result = ConvertFile(U16(dir_ / "r.hex"), context);
        if (result.converted()) {
            EXPECT_EQ(failing, reads + 1) << "read " << failing << " did not fail";
            // A full conversion writes every line's text and then the end text.
            expected = HexOutputOfCompleteLines(hex) + "};\r\n";
        } else {
            EXPECT_EQ(result.outcome, Outcome::ReadFailed);
            EXPECT_EQ(result.cause.systemText, u"injected read error");
            // Reads 1 to n-1 delivered the first (n-1)*64 bytes; only the complete lines in them
            // were converted, and no end text was written. For n = 1 the output exists but is
            // empty.
            expected =
                HexOutputOfCompleteLines(std::string_view(hex).substr(0, (failing - 1) * kChunk));
        }
        EXPECT_EQ(files.openInputs(), 0);
        EXPECT_EQ(files.openOutputs(), 0);
        ASSERT_EQ(ReadBytes(dir_ / "r.h"), expected) << "read " << failing;
    }
    EXPECT_EQ(dir_.Listing(), "r.h r.hex");
    EXPECT_EQ(ReadBytes(dir_ / "r.hex"), hex);
}

// For a header the first read is where the byte-order mark is looked for, so its failure is
// reported as the input not opening, and no output is created.
TEST_F(SeamFaultTest, ReadErrorWhileTheMarkIsReadIsAnOpenFailure) {
    WriteBytes(dir_ / "h.h", "\xFF\xFE" + test::Utf16Le(u"x[]\n"));
    test::WatchedFileSystem files(NativeFileSystem());
    files.FailRead(1);
    const ConversionResult result = ConvertFile(U16(dir_ / "h.h"), {files, *encoder_});
    EXPECT_EQ(result.outcome, Outcome::InputNotOpened);
    EXPECT_EQ(result.cause.systemText, u"injected read error");
    EXPECT_EQ(files.openInputs(), 0);
    EXPECT_EQ(dir_.Listing(), "h.h");
}

// tarvik-cli's own loop: the failing file is reported with its reason, keeps
// what was written, and the next file is still converted. tarvik-cli gathers
// its texts and writes them in pieces of 64 KB and more.
TEST_F(SeamFaultTest, CliReportsAnErrorInTheMiddleAndConvertsTheNextFile) {
    // Larger than one read of the job, so the second read is in the middle.
    const std::string big = HexRecords(4000);
    // More than one default chunk plus 1000 bytes, so read 2 fails with the file partly converted.
    ASSERT_GT(big.size(), LineReader::kDefaultChunkSize + 1000);
    const std::string readKept =
        HexOutputOfCompleteLines(std::string_view(big).substr(0, LineReader::kDefaultChunkSize));
    const std::string full = HexOutputOfCompleteLines(big) + "};\r\n";
    // Over 70000 bytes, the output needs more than one 64 KB piece, so write 2 is a middle write.
    ASSERT_GT(full.size(), 70000u);
    struct Case {
        const char* name;
        int failingRead, failingWrite;
        const char* named;  // the file the message names
        std::u16string message;
        std::string kept;
    };
    // The first piece ends with the first text that reaches 64 KB: a row.
    const std::size_t rowEnd = full.find("\r\n", 65536 - 2) + 2;
    // rowEnd is the end of the first CRLF found from offset 65534 on; starting there also catches
    // a row that ends exactly at 65536. The write case keeps everything up to it, and the read
    // case keeps the first chunk's complete lines.
    const Case cases[] = {
        {"read", 2, 0, "big.hex", u"error while reading the file (injected read error)", readKept},
        {"write", 0, 2, "big.h", u"error while writing the file (injected write error)",
         full.substr(0, rowEnd)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        WriteBytes(dir / "big.hex", big);
        WriteBytes(dir / "next.hex", ":0400000001020304F2\n:00000001FF\n");
        test::WatchedFileSystem files(NativeFileSystem());
        files.FailRead(c.failingRead);
        files.FailWrite(c.failingWrite);
        test::CapturingConsole console;
        const std::u16string bigPath = U16(dir / "big.hex");
        // The run fails as a whole because one file failed, although next.hex still converts.
        EXPECT_EQ(cli::Run({bigPath, U16(dir / "next.hex")},
                           {console, files, *encoder_, NativeSerialPorts(), cli::NativeTerminal(),
                            Language::English}),
                  cli::kExitFailure);
        EXPECT_EQ(console.err, u"tarvik-cli: " + U16(dir / c.named) + u": " + c.message + u"\n");
        EXPECT_EQ(console.out, u"");
        EXPECT_EQ(files.openInputs(), 0);
        EXPECT_EQ(files.openOutputs(), 0);
        EXPECT_EQ(ReadBytes(dir / "big.h"), c.kept);
        EXPECT_EQ(ReadBytes(dir / "next.h"),
                  "const unsigned char ROM_00[] PROGMEM = {\r\n0x01,0x02,0x03,0x04,\r\n};\r\n");
        EXPECT_EQ(dir.Listing(), "big.h big.hex next.h next.hex");
    }
}

// The output's lock is taken before the first write and kept until the output
// is closed, so another conversion of the same output cannot step in between.
class LockProbe final : public ConversionObserver {
public:
    // Tries the output's lock at the start and at every write, and counts each try that succeeds
    // as a moment when the converter did not hold it.
    explicit LockProbe(std::string output) : output_(std::move(output)) {}
    void OnStart(const ConversionStart&) override { Probe(); }
    void OnWrite(std::u16string_view, std::string_view) override { Probe(); }

    // Whether another opener could lock the output now.
    bool Lockable() const {
        // A missing output counts as not lockable; here l.h exists before the conversion starts.
        const int fd = ::open(output_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        // Uses its own open, so flock conflicts with the converter's lock even in the same
        // process, because flock locks belong to open file descriptions.
        const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        ::close(fd);
        return locked;
    }
    int probes = 0, unlocked = 0;

private:
    void Probe() {
        ++probes;
        if (Lockable()) ++unlocked;
    }
    std::string output_;
};

TEST_F(SeamFaultTest, OutputIsLockedFromCreationToClose) {
    WriteBytes(dir_ / "l.hex", HexRecords(200));
    WriteBytes(dir_ / "l.h", "old");
    LockProbe probe((dir_ / "l.h").string());
    // Nobody holds the lock beforehand, so unlocked staying at 0 shows that the conversion held
    // it.
    ASSERT_TRUE(probe.Lockable());
    EXPECT_TRUE(ConvertFile(U16(dir_ / "l.hex"),
                            {NativeFileSystem(), *encoder_, WriteMode::EachText, &probe})
                    .converted());
    EXPECT_EQ(probe.probes, 1 + 1 + 200 + 1 + 1);  // start, 2 openings, 200 rows, closing
    EXPECT_EQ(probe.unlocked, 0);
    // Once ConvertFile returns, the lock has been released.
    EXPECT_TRUE(probe.Lockable());
}

// Counts the entries of /proc/self/fd apart from "." and "..", and returns -1 when that folder
// cannot be opened.
int OpenDescriptors() {
    int count = 0;
    DIR* fds = ::opendir("/proc/self/fd");
    if (!fds) return -1;
    while (const dirent* entry = ::readdir(fds)) {
        if (entry->d_name[0] != '.') ++count;
    }
    ::closedir(fds);
    return count - 1;  // the listing's own descriptor
}

// Ten inputs cycle over 10000 conversions, 1000 each, and the process's open descriptors are
// compared before and after.
TEST_F(SeamFaultTest, TenThousandConversionsLeaveNoDescriptorBehind) {
    if (OpenDescriptors() < 0) GTEST_SKIP() << "no /proc/self/fd";
    WriteBytes(dir_ / "ok.hex", HexRecords(3));
    WriteBytes(dir_ / "ok.txt", test::Utf16Le(u"a[]\nb\n"));
    fs::create_directory(dir_ / "folder.hex");
    WriteBytes(dir_ / "to-folder.hex", HexRecords(1));
    fs::create_directory(dir_ / "to-folder.h");
    WriteBytes(dir_ / "big-endian.txt", "\xFE\xFF\0a"s);
    WriteBytes(dir_ / "faulty.hex", HexRecords(3));
    WriteBytes(dir_ / "held.hex", HexRecords(1));
    // Another conversion of held.h is under way for the whole test.
    OpenResult<ByteWriter> holder = NativeFileSystem().CreateOutput(U16(dir_ / "held.h"));
    ASSERT_TRUE(holder.file);

    test::WatchedFileSystem files(NativeFileSystem());
    const ConversionContext context{files, *encoder_};
    int openFailures = 0, createFailures = 0, midwayFailures = 0;
    const int before = OpenDescriptors();
    for (int i = 0; i < 10000; ++i) {
        static const char* const kInputs[] = {
            "ok.hex",      "ok.txt",     "ok.hex",        "ok.txt",         "ok.hex",
            "missing.hex", "folder.hex", "to-folder.hex", "big-endian.txt", "faulty.hex"};
        const char* input = kInputs[i % 10];
        // Every tenth slot rotates its fault on i / 10 % 3: 0 comes up 334 times out of 0..999,
        // and 1 and 2 come up 333 times each.
        if (i % 10 == 9) {
            switch (i / 10 % 3) {
                case 0:
                    // One past the reads so far, so the very next read fails.
                    files.FailRead(files.reads() + 1);
                    break;
                case 1:
                    // Two past the writes so far, so one write gets through and the second fails.
                    files.FailWrite(files.writes() + 2);
                    break;
                default:
                    input = "held.hex";
                    break;
            }
        }
        switch (ConvertFile(U16(dir_ / input), context).outcome) {
            case Outcome::Converted:
                break;
            case Outcome::InputNotOpened:
                ++openFailures;
                break;
            case Outcome::OutputNotCreated:
                ++createFailures;
                break;
            case Outcome::ReadFailed:
            case Outcome::WriteFailed:
            // Count is listed so the switch names every enumerator.
            case Outcome::Count:
                ++midwayFailures;
                break;
        }
    }
    const int after = OpenDescriptors();
    // The holder is closed only after the second count, so its descriptor appears in both counts.
    holder.file->Close();

    EXPECT_EQ(after, before);
    EXPECT_EQ(files.openInputs(), 0);
    EXPECT_EQ(files.openOutputs(), 0);
    EXPECT_EQ(openFailures, 3000);          // missing, a folder, a big-endian mark
    EXPECT_EQ(createFailures, 1000 + 333);  // the folder output, the held output
    EXPECT_EQ(midwayFailures, 334 + 333);   // read and write errors
    EXPECT_EQ(dir_.Listing(),
              "big-endian.txt faulty.h faulty.hex folder.hex held.h held.hex ok.h ok.hex ok.txt "
              "ok_c.h to-folder.h to-folder.hex");
    EXPECT_EQ(ReadBytes(dir_ / "ok.h"), HexOutputOfCompleteLines(HexRecords(3)) + "};\r\n");
    // held.h stays empty because no conversion of held.hex could write into it.
    EXPECT_EQ(ReadBytes(dir_ / "held.h"), "");
}

}  // namespace
}  // namespace tarvik
