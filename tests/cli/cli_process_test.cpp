// tarvik-cli run as a process: exit status, messages, outputs.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_files.h"

namespace tarvik {
namespace {

using test::ReadBytes;
using test::WriteBytes;

struct Result {
    int status = -1;
    std::string out, err;
};

// Runs tarvik-cli in dir with the arguments and nothing but a locale in its
// environment. Its streams are caught in files beside dir.
Result RunCli(const test::TempDir& dir, const std::vector<std::string>& arguments,
              const char* locale = "C.UTF-8") {
    const std::string outPath = dir.path().string() + ".out";
    const std::string errPath = dir.path().string() + ".err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addchdir_np(&actions, dir.path().c_str());

    std::vector<char*> argv{const_cast<char*>(TARVIK_CLI_PATH)};
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::string localeSetting = std::string("LC_ALL=") + locale;
    std::vector<char*> env{localeSetting.data(), nullptr};

    Result result;
    pid_t pid = 0;
    if (posix_spawn(&pid, TARVIK_CLI_PATH, &actions, nullptr, argv.data(), env.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = ReadBytes(outPath);
    result.err = ReadBytes(errPath);
    unlink(outPath.c_str());
    unlink(errPath.c_str());
    return result;
}

constexpr const char* kUsage = "usage: tarvik-cli [--help] [--version] [--] FILE...\n";

TEST(Cli, UsageErrors) {
    test::TempDir dir;
    Result r = RunCli(dir, {});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, std::string("tarvik-cli: no FILE given\n") + kUsage);

    r = RunCli(dir, {"-x", "a.hex"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, std::string("tarvik-cli: unknown option '-x'\n") + kUsage);
    EXPECT_EQ(dir.Listing(), "");
}

TEST(Cli, HelpAndVersion) {
    test::TempDir dir;
    Result r = RunCli(dir, {"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "tarvik-cli 1.0.0.1\n");
    r = RunCli(dir, {"--help", "a.hex"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.starts_with(kUsage)) << r.out;
    EXPECT_EQ(r.err, "");
}

TEST(Cli, ConvertsEveryFileInOrderAndReportsFailures) {
    test::TempDir dir;
    WriteBytes(dir / "a.hex", ":0400000001020304F2\n:00000001FF\n");
    WriteBytes(dir / "b.h", test::Utf16Le(u"x[] = {\n};\n"));
    WriteBytes(dir / "-dash.hex", "");
    std::filesystem::create_directory(dir / "folder");
    std::filesystem::create_directory(dir / "c.h");
    WriteBytes(dir / "c.hex", "");

    const Result r =
        RunCli(dir, {"a.hex", "missing.hex", "folder", "c.hex", "b.h", "--", "-dash.hex"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "tarvik-cli: missing.hex: ファイルの読み込みに失敗しました (No such file or directory)\n"
              "tarvik-cli: folder: ファイルの読み込みに失敗しました (Is a directory)\n"
              "tarvik-cli: c.hex: ファイルの作成に失敗しました (Is a directory)\n");
    EXPECT_EQ(ReadBytes(dir / "a.h"),
              "const unsigned char ROM_00[] PROGMEM = {\r\n0x01,0x02,0x03,0x04,\r\n};\r\n");
    EXPECT_EQ(ReadBytes(dir / "b_c.h"), "const unsigned char ROM_00[] PROGMEM = {\r\n};\r\n");
    EXPECT_EQ(ReadBytes(dir / "-dash.h"), "};\r\n");
    EXPECT_EQ(dir.Listing(), "-dash.h -dash.hex a.h a.hex b.h b_c.h c.h c.hex folder");
}

TEST(Cli, SucceedsWhenEveryFileConverts) {
    test::TempDir dir;
    WriteBytes(dir / "bank.hex", ReadBytes(test::DataDir() / "bankA.hex"));
    const Result r = RunCli(dir, {"bank.hex"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(dir.Listing(), "bank.h bank.hex");
}

TEST(Cli, WriteErrorIsReportedAndTheNextFileConverted) {
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    test::TempDir dir;
    WriteBytes(dir / "full.hex", ":0400000001020304F2\n");
    std::filesystem::create_symlink("/dev/full", dir / "full.h");
    WriteBytes(dir / "next.hex", "");
    const Result r = RunCli(dir, {"full.hex", "next.hex"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "tarvik-cli: full.hex: ファイルの書き込み中にエラーが発生しました "
              "(No space left on device)\n");
    EXPECT_EQ(ReadBytes(dir / "next.h"), "};\r\n");
}

TEST(Cli, MessagesFollowTheLocalesCharacterSet) {
    test::TempDir dir;
    const Result r = RunCli(dir, {"missing.hex"}, "C");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "tarvik-cli: missing.hex: ???????????????? (No such file or directory)\n");
}

}  // namespace
}  // namespace tarvik
