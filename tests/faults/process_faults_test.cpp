// tarvik-cli as a process under real system failures: a file size limit, refused
// permissions, and a second process converting the same file.
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "cli_process.h"
#include "convert_file.h"
#include "hex_records.h"
#include "narrow_encoder_posix.h"
#include "test_files.h"

namespace tarvik {
namespace {

using test::HexRecords;
using test::ReadBytes;
using test::TreeListing;
using test::WriteBytes;

namespace fs = std::filesystem;

// tarvik-cli in the folder work, its streams caught beside it.
test::ProcessResult RunCli(const fs::path& work, const fs::path& streams,
                           const std::vector<std::string>& arguments,
                           const test::CliProcess::Preparation& prepare = {},
                           const std::string& program = TARVIK_CLI_PATH) {
    return test::RunProcess(program, work, streams, arguments, {.prepare = prepare});
}

// A copy of tarvik-cli that every user may run, in a folder of its own: the
// build folder may lie in one that only its owner may enter, such as root's
// home.
class CliForEveryUser {
public:
    CliForEveryUser() {
        constexpr fs::perms kEveryone = fs::perms::owner_all | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read |
                                        fs::perms::others_exec;
        fs::permissions(dir_.path(), kEveryone);
        fs::copy_file(TARVIK_CLI_PATH, path_);
        fs::permissions(path_, kEveryone);
    }
    const std::string& Path() const { return path_; }

private:
    test::TempDir dir_;
    const std::string path_ = (dir_ / "tarvik-cli").string();
};

// What a conversion of bytes as name gives, made in a folder of its own.
std::string ConvertedCopy(const std::string& name, const std::string& bytes,
                          const std::string& output) {
    test::TempDir dir;
    WriteBytes(dir / name, bytes);
    const std::unique_ptr<NarrowEncoder> encoder = MakeCharsetEncoder("UTF-8");
    EXPECT_TRUE(ConvertFile((dir / name).u16string(), {NativeFileSystem(), *encoder}).converted());
    return ReadBytes(dir / output);
}

// Inputs live in work/ inside a temporary folder whose only other contents
// are the streams of the processes; nothing else may appear in either.
class ProcessFaultTest : public ::testing::Test {
protected:
    ProcessFaultTest() { fs::create_directory(work_); }

    test::TempDir outer_;
    const fs::path work_ = outer_ / "work";
};

TEST_F(ProcessFaultTest, FileSizeLimitCutsTheOutputAndTheNextFileConverts) {
    const std::string big = HexRecords(500);
    const std::string full = ConvertedCopy("big.hex", big, "big.h");
    constexpr rlim_t kLimit = 1000;  // in the middle of a row
    ASSERT_GT(full.size(), kLimit);
    WriteBytes(work_ / "big.hex", big);
    WriteBytes(work_ / "next.hex", ":0400000001020304F2\n:00000001FF\n");

    const test::ProcessResult r = RunCli(work_, outer_.path(), {"big.hex", "next.hex"}, [] {
        // Writes beyond the limit fail with EFBIG instead of raising SIGXFSZ.
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{kLimit, kLimit};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(125);
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "tarvik-cli: big.h: error while writing the file (File too large)\n");
    EXPECT_EQ(ReadBytes(work_ / "big.h"), full.substr(0, kLimit));
    EXPECT_EQ(ReadBytes(work_ / "next.h"),
              "const unsigned char ROM_00[] PROGMEM = {\r\n0x01,0x02,0x03,0x04,\r\n};\r\n");
    EXPECT_EQ(ReadBytes(work_ / "big.hex"), big);
    EXPECT_EQ(TreeListing(outer_.path()),
              "work/ work/big.h work/big.hex work/next.h work/next.hex");
}

constexpr uid_t kNobody = 65534;

// Files a user other than root owns, so that permissions apply.
void GiveToNobody(const fs::path& path) {
    if (::getuid() == 0 && ::lchown(path.c_str(), kNobody, kNobody) != 0) std::perror("lchown");
}

TEST_F(ProcessFaultTest, RefusedPermissionsAndMissingFolders) {
    const std::string hex = ":0400000001020304F2\n:00000001FF\n";
    WriteBytes(work_ / "readonly.hex", hex);
    WriteBytes(work_ / "readonly.h", "old output");
    fs::permissions(work_ / "readonly.h", fs::perms::owner_read | fs::perms::group_read);
    WriteBytes(work_ / "dir.hex", hex);
    fs::create_directory(work_ / "dir.h");
    WriteBytes(work_ / "secret.hex", hex);
    fs::permissions(work_ / "secret.hex", fs::perms::owner_write);
    fs::create_directory(work_ / "locked");
    WriteBytes(work_ / "locked" / "in.hex", hex);
    WriteBytes(work_ / "ok.hex", hex);
    for (const auto& entry : fs::recursive_directory_iterator(work_)) GiveToNobody(entry.path());
    GiveToNobody(work_);
    fs::permissions(work_ / "locked", fs::perms::owner_read | fs::perms::owner_exec);

    const CliForEveryUser cli;
    const test::ProcessResult r = RunCli(
        work_, outer_.path(),
        {"readonly.hex", "dir.hex", "nodir/x.hex", "secret.hex", "locked/in.hex", "ok.hex"},
        [] {
            if (::getuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 ||
                                    ::setuid(kNobody) != 0)) {
                ::_exit(77);
            }
        },
        cli.Path());
    if (r.status == 77) GTEST_SKIP() << "cannot run tarvik-cli as a user without root's rights";
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "tarvik-cli: readonly.h: failed to create the file (Permission denied)\n"
              "tarvik-cli: dir.h: failed to create the file (Is a directory)\n"
              "tarvik-cli: nodir/x.hex: failed to read the file (No such file or directory)\n"
              "tarvik-cli: secret.hex: failed to read the file (Permission denied)\n"
              "tarvik-cli: locked/in.h: failed to create the file (Permission denied)\n");
    EXPECT_EQ(ReadBytes(work_ / "readonly.h"), "old output");
    EXPECT_EQ(ReadBytes(work_ / "ok.h"),
              "const unsigned char ROM_00[] PROGMEM = {\r\n0x01,0x02,0x03,0x04,\r\n};\r\n");
    EXPECT_EQ(TreeListing(outer_.path()),
              "work/ work/dir.h/ work/dir.hex work/locked/ work/locked/in.hex work/ok.h "
              "work/ok.hex work/readonly.h work/readonly.hex work/secret.hex");
}

// Bank mode refuses an output it may not write, with the words and the
// reason the plain conversion gives, and leaves it as it was.
TEST_F(ProcessFaultTest, BankRefusesAnOutputItMayNotWrite) {
    WriteBytes(work_ / "good.hex", ":0400000001020304F2\n:00000001FF\n");
    // A bank header, which bank mode would replace if it might.
    const std::string oldBank = "const unsigned char ROM_00[] PROGMEM = {\r\n};\r\n";
    WriteBytes(work_ / "readonly.h", oldBank);
    WriteBytes(work_ / "readonly.hex", ":0400000001020304F2\n:00000001FF\n");
    for (const auto& entry : fs::directory_iterator(work_)) GiveToNobody(entry.path());
    GiveToNobody(work_);
    fs::permissions(work_ / "readonly.h", fs::perms::owner_read | fs::perms::group_read);
    const auto asNobody = [] {
        if (::getuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
            ::_exit(77);
        }
    };
    const CliForEveryUser cli;
    const test::ProcessResult bank =
        RunCli(work_, outer_.path(), {"--bank", "readonly.h", "good.hex"}, asNobody, cli.Path());
    if (bank.status == 77) GTEST_SKIP() << "cannot run tarvik-cli as a user without root's rights";
    const test::ProcessResult plain =
        RunCli(work_, outer_.path(), {"readonly.hex"}, asNobody, cli.Path());
    EXPECT_EQ(bank.status, 1);
    EXPECT_EQ(bank.err, "tarvik-cli: readonly.h: failed to create the file (Permission denied)\n");
    EXPECT_EQ(plain.err, "tarvik-cli: readonly.h: failed to create the file (Permission denied)\n");
    EXPECT_EQ(ReadBytes(work_ / "readonly.h"), oldBank);
    EXPECT_EQ(fs::status(work_ / "readonly.h").permissions(),
              fs::perms::owner_read | fs::perms::group_read);
    EXPECT_EQ(TreeListing(outer_.path()), "work/ work/good.hex work/readonly.h work/readonly.hex");
}

// Two processes write the same output at once: each converts fully or reports
// that it cannot create the output, and the file never mixes the two. The same
// input twice gives the same bytes, so a mix would hide; a HEX file and a
// header whose outputs share a name give different ones.
TEST_F(ProcessFaultTest, TwoProcessesWritingTheSameOutput) {
    constexpr int kRounds = 15;
    const std::string hex = HexRecords(8000);
    std::u16string text = u"const unsigned char x[] = {\n";
    for (int i = 0; i < 8000; ++i) {
        text += u"// a line of the header, number ";
        text += static_cast<char16_t>(u'0' + i % 10);
        text += u"\n";
    }
    const std::string header = test::Utf16Le(text);
    const std::string fromHex = ConvertedCopy("big_c.hex", hex, "big_c.h");
    const std::string fromHeader = ConvertedCopy("big.txt", header, "big_c.h");
    ASSERT_NE(fromHex.size(), fromHeader.size());
    WriteBytes(work_ / "big_c.hex", hex);
    WriteBytes(work_ / "big.txt", header);

    struct Pair {
        const char* first;
        const char* second;
    };
    for (const Pair pair : {Pair{"big_c.hex", "big_c.hex"}, Pair{"big_c.hex", "big.txt"}}) {
        int overlaps = 0;
        for (int round = 0; round < kRounds; ++round) {
            SCOPED_TRACE(std::string(pair.second) + " round " + std::to_string(round));
            test::CliProcess first(TARVIK_CLI_PATH, work_, outer_.path(), {pair.first}, {});
            test::CliProcess second(TARVIK_CLI_PATH, work_, outer_.path(), {pair.second}, {});
            const test::ProcessResult results[] = {first.Wait(), second.Wait()};
            const char* inputs[] = {pair.first, pair.second};
            std::string only;  // the output of the one that converted, if only one did
            int converted = 0;
            for (int i = 0; i < 2; ++i) {
                const std::string output =
                    inputs[i] == std::string("big.txt") ? fromHeader : fromHex;
                if (results[i].status == 0) {
                    EXPECT_EQ(results[i].err, "");
                    ++converted;
                    only = output;
                } else {
                    EXPECT_EQ(results[i].status, 1);
                    EXPECT_EQ(results[i].err,
                              "tarvik-cli: big_c.h: failed to create the file (the file is being "
                              "written by "
                              "another process)\n");
                }
            }
            EXPECT_GE(converted, 1);
            const std::string result = ReadBytes(work_ / "big_c.h");
            if (converted == 1) {
                ++overlaps;
                ASSERT_EQ(result, only);
            } else {
                ASSERT_TRUE(result == fromHex || result == fromHeader) << "a mixed output";
            }
        }
        std::cout << pair.first << " and " << pair.second
                  << ": rounds where one process was refused: " << overlaps << " of " << kRounds
                  << "\n";
    }
    EXPECT_EQ(TreeListing(outer_.path()), "work/ work/big.txt work/big_c.h work/big_c.hex");
}

}  // namespace
}  // namespace tarvik
