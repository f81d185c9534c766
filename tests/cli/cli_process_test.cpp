// tarvik-cli run as a process: exit status, messages, outputs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "cli_process.h"
#include "test_files.h"

namespace tarvik {
namespace {

using test::ReadBytes;
using test::WriteBytes;

using Result = test::ProcessResult;

// The part of a locale name after "ctype:" sets only the character set; the
// messages are then in English.
constexpr std::string_view kCtypeOnly = "ctype:";

// Strips the "ctype:" prefix so that the environment and the probe in HasLocale both use the bare
// locale name. For example, "ctype:ja_JP.SJIS" gives "ja_JP.SJIS", and "C.UTF-8" comes back
// unchanged.
std::string_view LocaleName(std::string_view locale) {
    return locale.starts_with(kCtypeOnly) ? locale.substr(kCtypeOnly.size()) : locale;
}

// Runs tarvik-cli in dir with the arguments and nothing but a locale in its
// environment. Its streams are caught in files beside dir.
Result RunCli(const test::TempDir& dir, const std::vector<std::string>& arguments,
              std::string_view locale = "C.UTF-8") {
    // Only the environment is filled in here. The prepare hook stays empty, unlike the tests
    // further down that build their own Setup to set a controlling terminal or an alarm.
    test::CliProcess::Setup setup;
    // With the prefix, LANG=C keeps the messages in the C locale while LC_CTYPE alone picks the
    // character set. LC_ALL is left unset because it would override LC_CTYPE.
    if (locale.starts_with(kCtypeOnly)) {
        setup.environment = {"LANG=C", "LC_CTYPE=" + std::string(LocaleName(locale))};
    } else {
        // LC_ALL overrides every category, so both the language of the messages and the character
        // set follow this one locale.
        setup.environment = {"LC_ALL=" + std::string(locale)};
    }
    // The working directory is dir, and its parent goes along as a second directory. Keeping the
    // caught streams out of dir is what lets the tests compare dir.Listing() with exactly the
    // tool's own files.
    return test::RunProcess(TARVIK_CLI_PATH, dir.path(), dir.path().parent_path(), arguments,
                            setup);
}

// Reports whether the system can build the locale, so a loop can fail with a clear note instead of
// comparing output from a fallback locale.
bool HasLocale(std::string_view name) {
    const locale_t locale = newlocale(LC_ALL_MASK, std::string(LocaleName(name)).c_str(), nullptr);
    // newlocale returns null when the named locale is not installed.
    if (locale == nullptr) return false;
    // Only whether the locale exists matters here, so the object is released at once.
    freelocale(locale);
    return true;
}

// The full usage text. Every usage error (exit status 2) prints its message line followed by
// exactly these lines on stderr, and --help prints them on stdout.
constexpr const char* kUsage =
    "usage: tarvik-cli [-v | -q] [--strict] [--help] [--version] [--] FILE...\n"
    "   or: tarvik-cli --bank OUTPUT.h [--bin IMAGE.bin] [--fill WORD]\n"
    "                  [--dialect RULES] [-v | -q] [--strict]\n"
    "                  [--slot N] [--from N] [--] FILE\n"
    "                  [[--slot N] [--from N] [--] FILE]...\n"
    "   or: tarvik-cli --show [--fill WORD] [--dialect RULES]\n"
    "                  [--slot N] [--from N] [--] FILE\n"
    "                  [[--slot N] [--from N] [--] FILE]...\n"
    "   or: tarvik-cli --list [--fill WORD] [--dialect RULES]\n"
    "                  [--slot N] [--from N] [--] FILE\n"
    "                  [[--slot N] [--from N] [--] FILE]...\n"
    "   or: tarvik-cli --diff [--dialect RULES] [--] A B\n"
    "   or: tarvik-cli --flash PORT [--fill WORD] [--dialect RULES] [-v | -q]\n"
    "                  [--slot N] [--from N] [--] FILE\n"
    "                  [[--slot N] [--from N] [--] FILE]...\n"
    "   or: tarvik-cli --read PORT [-v | -q] [--] IMAGE.bin\n"
    "   or: tarvik-cli --install-programmer PORT [-v | -q]\n"
    "   or: tarvik-cli --simulate IN.wav OUT.wav [--program N] [--pot0 V] [--pot1 V]\n"
    "                  [--pot2 V] [--tail SECONDS] [--clock HZ] [--fill WORD]\n"
    "                  [--dialect RULES] [-v | -q] [--slot N] [--from N] [--] FILE\n"
    "                  [[--slot N] [--from N] [--] FILE]...\n";

// A header that bank mode may replace: its first line of code declares ROM_00.
constexpr const char* kOldBank =
    "// ROM_00: an earlier bank\r\nconst unsigned char ROM_00[] PROGMEM = {\r\n};\r\n";

// A missing FILE and an unknown option are usage errors with status 2: nothing goes to stdout, and
// the message comes before the usage lines.
TEST(Cli, UsageErrors) {
    test::TempDir dir;
    Result r = RunCli(dir, {});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, std::string("tarvik-cli: no FILE given\n") + kUsage);

    // The unknown option is refused even though a FILE follows it. The FILE does not exist, so the
    // empty listing shows that nothing was created either.
    r = RunCli(dir, {"-x", "a.hex"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, std::string("tarvik-cli: unknown option '-x'\n") + kUsage);
    EXPECT_EQ(dir.Listing(), "");
}

// TARVIK_VERSION has to be a string literal, because it is joined to the surrounding literals at
// compile time.
TEST(Cli, HelpAndVersion) {
    test::TempDir dir;
    Result r = RunCli(dir, {"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "tarvik-cli " TARVIK_VERSION "\n");
    // --help takes precedence over a FILE: status 0, no conversion, and nothing on stderr,
    // although a.hex does not exist.
    r = RunCli(dir, {"--help", "a.hex"});
    EXPECT_EQ(r.status, 0);
    // starts_with, because the help output may carry more after the usage lines.
    EXPECT_TRUE(r.out.starts_with(kUsage)) << r.out;
    EXPECT_EQ(r.err, "");
}

// One failing file does not stop the others: each FILE is handled in argument order, and any
// failure makes the exit status 1.
TEST(Cli, ConvertsEveryFileInOrderAndReportsFailures) {
    test::TempDir dir;
    // Intel HEX fields: length 04, address 0000, type 00, data 01 02 03 04, checksum F2. The sum
    // 04+01+02+03+04 = 0x0E, and 0x100 - 0x0E = 0xF2. The second record is the end-of-file record.
    WriteBytes(dir / "a.hex", ":0400000001020304F2\n:00000001FF\n");
    // A UTF-16LE header without a byte-order mark. A header input gets "_c" added to its stem, so
    // the output is b_c.h.
    WriteBytes(dir / "b.h", test::Utf16Le(u"x[] = {\n};\n"));
    // A name starting with '-' can only be passed after "--"; otherwise it would be parsed as an
    // option.
    WriteBytes(dir / "-dash.hex", "");
    std::filesystem::create_directory(dir / "folder");
    // A directory named c.h stands where the output of c.hex would go, so c.hex is read but its
    // output cannot be created.
    std::filesystem::create_directory(dir / "c.h");
    WriteBytes(dir / "c.hex", "");

    // Read failures (missing, folder), a create failure (c.hex) and a warning (-dash.hex) all
    // appear in one run, so the order of the messages can be checked against the order of the
    // arguments.
    const Result r =
        RunCli(dir, {"a.hex", "missing.hex", "folder", "c.hex", "b.h", "--", "-dash.hex"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    // a.hex and b.h convert without a word. "-dash.hex" is empty, so it only draws the warning
    // that no array was written, and the warning alone does not change the status.
    EXPECT_EQ(r.err,
              "tarvik-cli: missing.hex: failed to read the file (No such file or directory)\n"
              "tarvik-cli: folder: failed to read the file (Is a directory)\n"
              "tarvik-cli: c.h: failed to create the file (Is a directory)\n"
              "tarvik-cli: -dash.hex: warning: no 4-byte data record: the header holds no array\n");
    // One row of four bytes per 4-byte data record, each line ended with CRLF, inside an array
    // named ROM_00.
    EXPECT_EQ(ReadBytes(dir / "a.h"),
              "const unsigned char ROM_00[] PROGMEM = {\r\n0x01,0x02,0x03,0x04,\r\n};\r\n");
    // The "x[]" declaration is rewritten as ROM_00, and the UTF-16LE input comes out as
    // single-byte text.
    EXPECT_EQ(ReadBytes(dir / "b_c.h"), "const unsigned char ROM_00[] PROGMEM = {\r\n};\r\n");
    // An empty HEX file still yields the closing "};\r\n", with no array opened before it.
    EXPECT_EQ(ReadBytes(dir / "-dash.h"), "};\r\n");
    // c.h is still the directory, folder is untouched, and no output exists for the inputs that
    // failed.
    EXPECT_EQ(dir.Listing(), "-dash.h -dash.hex a.h a.hex b.h b_c.h c.h c.hex folder");
}

// The shared sample bank1.hex converts with no warning: status 0, an empty stderr, and exactly one
// new file.
TEST(Cli, SucceedsWhenEveryFileConverts) {
    test::TempDir dir;
    WriteBytes(dir / "bank.hex", ReadBytes(test::DataDir() / "bank1.hex"));
    const Result r = RunCli(dir, {"bank.hex"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(dir.Listing(), "bank.h bank.hex");
}

// Writes to /dev/full fail with ENOSPC, which gives a write error on demand. The test is skipped
// where that device is missing.
TEST(Cli, WriteErrorIsReportedAndTheNextFileConverted) {
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    test::TempDir dir;
    WriteBytes(dir / "full.hex", ":0400000001020304F2\n");
    // The output full.h is a link to /dev/full. The output is written through the link, so the
    // write fails, and next.hex must still be converted afterwards.
    std::filesystem::create_symlink("/dev/full", dir / "full.h");
    WriteBytes(dir / "next.hex", "");
    const Result r = RunCli(dir, {"full.hex", "next.hex"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "tarvik-cli: full.h: error while writing the file "
              "(No space left on device)\n"
              "tarvik-cli: next.hex: warning: no 4-byte data record: the header holds no array\n");
    // The failure of the earlier file did not stop this conversion.
    EXPECT_EQ(ReadBytes(dir / "next.h"), "};\r\n");
}

// Japanese where the user's language is Japanese and the character set can
// write it (the window's own words for the failures), English otherwise.
TEST(Cli, MessagesFollowTheUsersLanguageAndCharacterSet) {
    // Per locale: the expected phrase for a failed read and the phrase for a missing FILE, both in
    // that locale's own bytes.
    struct Case {
        const char* locale;
        std::string failure;
        std::string usage;
    };
    // The two English locales must give identical text. The Japanese words appear once as UTF-8
    // and once as raw bytes in the SJIS set, so the character set is checked as well as the
    // language.
    const Case cases[] = {
        {"C", "failed to read the file", "no FILE given"},
        {"C.UTF-8", "failed to read the file", "no FILE given"},
        {"ja_JP.UTF-8", "ファイルの読み込みに失敗しました", "FILEが指定されていません"},
        {"ja_JP.SJIS",
         "\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xCC\x93\xC7\x82\xDD\x8D\x9E"
         "\x82\xDD\x82\xC9\x8E\xB8\x94\x73\x82\xB5\x82\xDC\x82\xB5\x82\xBD",
         "FILE\x82\xAA\x8E\x77\x92\xE8\x82\xB3\x82\xEA\x82\xC4\x82\xA2\x82\xDC\x82\xB9\x82\xF1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        // A missing locale is reported as a failure, not a skip, and continue lets the remaining
        // locales still run.
        if (!HasLocale(c.locale)) {
            ADD_FAILURE() << "locale " << c.locale << " is missing (scripts/test generates it)";
            continue;
        }
        test::TempDir dir;
        // Only the start up to " (" is compared, because the system's reason after it varies
        // between systems.
        Result r = RunCli(dir, {"missing.hex"}, c.locale);
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.err.starts_with("tarvik-cli: missing.hex: " + c.failure + " (")) << r.err;
        // With no arguments at all, the usage message comes out in the locale's language too.
        r = RunCli(dir, {}, c.locale);
        EXPECT_TRUE(r.err.starts_with("tarvik-cli: " + c.usage + "\n")) << r.err;
    }
    // tarvik's own reasons are said in the user's language too.
    test::TempDir dir;
    // FE FF is the UTF-16 big-endian byte-order mark. A file with that mark is refused with
    // tarvik's own reason, unlike be.h among the warning cases below, which has no mark and is
    // converted with a warning.
    WriteBytes(dir / "be.h", "\xFE\xFF\0x");
    // The same file in Japanese: both the failure phrase and tarvik's own reason are translated.
    Result r = RunCli(dir, {"be.h"}, "ja_JP.UTF-8");
    EXPECT_EQ(r.err,
              "tarvik-cli: be.h: ファイルの読み込みに失敗しました "
              "(UTF-16ビッグエンディアンのテキストには対応していません)\n");
    // The same file again in C.UTF-8, to show the English form of the same reason.
    r = RunCli(dir, {"be.h"}, "C.UTF-8");
    EXPECT_EQ(
        r.err,
        "tarvik-cli: be.h: failed to read the file (UTF-16 big-endian text is not supported)\n");
}

// An output that would replace another input of the same call is refused, in
// either order; the other files are converted, and the exit status tells.
TEST(Cli, NoInputOfTheCallIsReplacedByAnotherFilesOutput) {
    // FF FE is the UTF-16 little-endian byte-order mark, followed by the text encoded as UTF-16LE.
    const std::string header = "\xFF\xFE" + test::Utf16Le(u"x[] = {\r\n1,\r\n};\r\n");
    const std::string hex = ":0400000001020304F2\n:00000001FF\n";
    // Both argument orders are tried, and the second spells the header "./bank.h", so the clash
    // must be found by the file itself, not by how its name is written.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"bank.h", "bank.hex"}, {"bank.hex", "./bank.h"}}) {
        test::TempDir dir;
        WriteBytes(dir / "bank.h", header);
        WriteBytes(dir / "bank.hex", hex);
        const Result r = RunCli(dir, arguments);
        EXPECT_EQ(r.status, 1);
        // The message names the other input exactly as it was given. It is arguments[0] ("bank.h")
        // in the first order and arguments[1] ("./bank.h") in the second.
        const std::string other = arguments[0] == "bank.hex" ? arguments[1] : arguments[0];
        EXPECT_EQ(r.err, "tarvik-cli: bank.hex: not converted: its output would replace " + other +
                             ", an input of this call\n");
        // The header input keeps its bytes, so the HEX file's output never replaced it.
        EXPECT_EQ(ReadBytes(dir / "bank.h"), header);
        // The header itself is still converted into bank_c.h, which is why the exit status is 1
        // and not 2.
        EXPECT_EQ(ReadBytes(dir / "bank_c.h"),
                  "const unsigned char ROM_00[] PROGMEM = {\r\n1,\r\n};\r\n");
        // No file but the refused one's output is missing: the listing holds just the two inputs
        // and bank_c.h.
        EXPECT_EQ(dir.Listing(), "bank.h bank.hex bank_c.h");
    }
    // An earlier output of the same call, and a file that is no input, are
    // replaced as ever.
    test::TempDir dir;
    // a.h starts as a plain file that is no input of the call.
    WriteBytes(dir / "a.hex", hex);
    WriteBytes(dir / "a.h", "old");
    // The same input twice: the second run's a.h replaces the first run's a.h, which is an output,
    // not an input, so no clash is reported.
    const Result r = RunCli(dir, {"a.hex", "a.hex"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // The old contents of a.h are gone, replaced by the converted array.
    EXPECT_EQ(ReadBytes(dir / "a.h"),
              "const unsigned char ROM_00[] PROGMEM = {\r\n0x01,0x02,0x03,0x04,\r\n};\r\n");
}

// File names are shown in the locale's character set: what it cannot show, and
// control characters, as escapes; the system's reason comes in the locale's
// character set, never as "?".
TEST(Cli, NamesAreShownSafelyAndReasonsKeepTheirBytes) {
    // Per case: the raw bytes of the file name, how the tool must print them in that locale, and
    // the failure phrase in its language.
    struct Case {
        const char* locale;
        std::string name;
        std::string shown;
        std::string failure;
    };
    // In C, UTF-8 bytes are not characters of the set, so each byte is shown as \xNN. An invalid
    // byte (\xFF) is escaped in C.UTF-8 too. ESC, CR, TAB and DEL become \x1B, \r, \t and \x7F.
    // The two-byte UTF-8 encoding C2 9B is shown as \x9B, its code point. The "[2J" after ESC
    // stays, since those are printable.
    const Case cases[] = {
        {"ja_JP.SJIS", "\x83\x65\x83\x58\x83\x67.hex",  // テスト.hex
         "\x83\x65\x83\x58\x83\x67.hex",
         "\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xCC\x93\xC7\x82\xDD\x8D\x9E\x82\xDD\x82\xC9"
         "\x8E\xB8\x94\x73\x82\xB5\x82\xDC\x82\xB5\x82\xBD"},
        {"C.UTF-8", "\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88.hex",
         "\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88.hex", "failed to read the file"},
        // Bytes that are no character of the locale's set.
        {"C", "\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88.hex",
         "\\xE3\\x83\\x86\\xE3\\x82\\xB9\\xE3\\x83\\x88.hex", "failed to read the file"},
        {"C.UTF-8", "a\xFF.hex", "a\\xFF.hex", "failed to read the file"},
        // Control characters that would move the cursor or clear the screen.
        {"C.UTF-8", "a\x1B[2J\r\t\x7F\xC2\x9B.hex", "a\\x1B[2J\\r\\t\\x7F\\x9B.hex",
         "failed to read the file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        // Unlike the loop above, a missing locale ends the test, because every later check depends
        // on it.
        ASSERT_TRUE(HasLocale(c.locale)) << "scripts/test generates the locale";
        test::TempDir dir;
        const Result r = RunCli(dir, {c.name}, c.locale);
        EXPECT_EQ(r.status, 1);
        const std::string start = "tarvik-cli: " + c.shown + ": " + c.failure + " (";
        EXPECT_TRUE(r.err.starts_with(start)) << r.err;
        EXPECT_TRUE(r.err.ends_with(")\n")) << r.err;
        // No byte of the name or of the reason may be replaced by '?'.
        EXPECT_EQ(r.err.find('?'), std::string::npos) << r.err;
        // The reason is the system's own text for the locale.
        const locale_t locale = newlocale(LC_ALL_MASK, c.locale, nullptr);
        // ENOENT, because no file by that name exists in the fresh directory.
        const std::string reason = strerror_l(ENOENT, locale);
        freelocale(locale);
        EXPECT_EQ(r.err, start + reason + ")\n");
    }
}

// Bank mode: a good call writes the header and the image; -v tells where each
// program came from.
TEST(CliBank, WritesTheHeaderAndTheImage) {
    test::TempDir dir;
    // One 4-byte data record at address 0, a type 05 start-address record, and the end-of-file
    // record. Only the first holds program data.
    WriteBytes(dir / "p3.hex", ":0400000001020304F2\n:0400000500000000F7\n:00000001FF\n");
    // 512 bytes, exactly one program, all 0x7E. Given without --slot, it lands in slot 0.
    WriteBytes(dir / "bank.bin", std::string(512, '\x7E'));
    // The fill word is accepted in mixed case and reported in upper case. --slot 3 places p3.hex,
    // and -v reports where each program came from.
    Result r = RunCli(dir, {"--bank", "out.h", "--bin", "out.bin", "-v", "--fill", "a0b1C2d3",
                            "bank.bin", "--slot", "3", "p3.hex"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // Under -v, the passed-over type 05 record is a note on stdout, not a warning on stderr, so
    // stderr stays empty.
    EXPECT_EQ(r.out,
              "p3.hex:2: start-address record (type 05) passed over: it holds no program data\n"
              "out.h: ROM_00 from bank.bin\n"
              "out.h: ROM_01 filled with A0B1C2D3\n"
              "out.h: ROM_02 filled with A0B1C2D3\n"
              "out.h: ROM_03 from p3.hex, 508 bytes filled with A0B1C2D3\n"
              "out.h: ROM_04 filled with A0B1C2D3\n"
              "out.h: ROM_05 filled with A0B1C2D3\n"
              "out.h: ROM_06 filled with A0B1C2D3\n"
              "out.h: ROM_07 filled with A0B1C2D3\n");
    // 8 programs of 512 bytes each give 4096 bytes.
    const std::string image = ReadBytes(dir / "out.bin");
    ASSERT_EQ(image.size(), 4096u);
    EXPECT_EQ(image.substr(0, 512), std::string(512, '\x7E'));
    // An unfilled slot holds the fill word repeated, in the byte order given on the command line.
    EXPECT_EQ(image.substr(512, 8), "\xA0\xB1\xC2\xD3\xA0\xB1\xC2\xD3");
    // Slot 3 starts at 3 × 512: the 4 data bytes, then the fill. 512 - 4 = 508, which matches "508
    // bytes filled" in the report.
    EXPECT_EQ(image.substr(3 * 512, 8), "\x01\x02\x03\x04\xA0\xB1\xC2\xD3");
    const std::string header = ReadBytes(dir / "out.h");
    // Each array is preceded by a comment that tells its source and how many bytes it took.
    EXPECT_TRUE(
        header.starts_with("// ROM_00: from bank.bin (all 512 bytes)\r\n"
                           "const unsigned char ROM_00[] PROGMEM = {\r\n"
                           "0x7E,0x7E,0x7E,0x7E,\r\n"));
    EXPECT_NE(header.find("};\r\n// ROM_03: from p3.hex (508 bytes filled with A0B1C2D3)\r\n"
                          "const unsigned char ROM_03[] PROGMEM = {\r\n"
                          "0x01,0x02,0x03,0x04,\r\n0xA0,0xB1,0xC2,0xD3,\r\n"),
              std::string::npos);
    EXPECT_NE(header.find("// ROM_07: no data, filled with A0B1C2D3\r\n"), std::string::npos);
    EXPECT_EQ(dir.Listing(), "bank.bin out.bin out.h p3.hex");

    // -q silences every line, including the note about the start-address record.
    r = RunCli(dir, {"-q", "--bank", "quiet.h", "p3.hex"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out + r.err, "");
}

// An output that is a link is written through it, as the conversion writes
// through links; a pipe is written to as it is.
TEST(CliBank, OutputsFollowLinksAndPipes) {
    test::TempDir dir;
    WriteBytes(dir / "good.hex", ":0400000001020304F2\n:00000001FF\n");
    WriteBytes(dir / "target.h", kOldBank);
    // A relative link: the header must be written through it into target.h, and link.h must stay a
    // link.
    std::filesystem::create_symlink("target.h", dir / "link.h");
    // A named pipe as the image output, so a write into something other than a plain file can be
    // checked.
    ASSERT_EQ(mkfifo((dir / "pipe.bin").c_str(), 0600), 0);
    // The reading end is open before tarvik-cli starts, as a shell's pipe is
    // (an open for writing that does not wait finds no reader otherwise), and
    // the 4,096 bytes fit in the pipe: they are read once it has ended.
    const int pipe = ::open((dir / "pipe.bin").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(pipe, 0);
    const Result r = RunCli(dir, {"--bank", "link.h", "--bin", "pipe.bin", "good.hex"});
    std::string piped;
    char buffer[8192];
    // Once the tool has closed its end, read drains the buffered 4096 bytes and then returns 0,
    // which ends the loop.
    for (ssize_t count; (count = ::read(pipe, buffer, sizeof buffer)) > 0;) {
        piped.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(pipe);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // The link was not replaced by a plain file; the new header went into its target.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.h"));
    EXPECT_TRUE(ReadBytes(dir / "target.h").starts_with("// ROM_00: from good.hex"));
    // The pipe stays a pipe, not replaced by a staged plain file.
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "pipe.bin"));
    ASSERT_EQ(piped.size(), 4096u);
    // The 4 data bytes are followed by 00 00 00 11, the word that fills the rest of a program when
    // no --fill is given.
    EXPECT_EQ(piped.substr(0, 8), std::string("\x01\x02\x03\x04\x00\x00\x00\x11", 8));
    EXPECT_EQ(dir.Listing(), "good.hex link.h pipe.bin target.h");
}

// Lines longer than the reader holds (a million characters) convert into the
// same bytes as ever: one without "[]" copied, one whose "[]" stands far into
// it rewritten with what was copied of it taken back. An output that is no
// plain file cannot take it back: the file fails with words for it.
TEST(Cli, LinesLongerThanAnyHeadersKeepTheirBytes) {
    // Three million characters with no "[]". The whole line must still be copied through.
    const std::string copied(3'000'000, 'y');
    // "[]" only appears 2.5 million characters into the line, past the part the reader can hold.
    const std::string far = std::string(2'500'000, 'x') + "const char a[] = {1, 2,";
    // The input starts with the UTF-8 byte-order mark (EF BB BF), which the output leaves out.
    const std::string input = "\xEF\xBB\xBF// before\n" + copied + "\n" + far + "\n};\n";
    // In the output the x prefix is gone and the declaration is rewritten as ROM_00 with CRLF line
    // ends: the copied part was taken back.
    const std::string output = "// before\r\n" + copied +
                               "\r\nconst unsigned char ROM_00[] PROGMEM = {1, 2,\r\n};\r\n";
    test::TempDir dir;
    WriteBytes(dir / "long.h", input);
    Result r = RunCli(dir, {"long.h"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // EXPECT_TRUE on == rather than EXPECT_EQ, so a failure does not print strings of several
    // megabytes.
    EXPECT_TRUE(ReadBytes(dir / "long_c.h") == output);

    std::filesystem::remove(dir / "long_c.h");
    // The output is turned into a pipe, which cannot take back bytes already written.
    ASSERT_EQ(mkfifo((dir / "long_c.h").c_str(), 0600), 0);
    std::string piped;
    // The reader has to run alongside the tool; with nobody reading, the tool's writes would stop
    // once the pipe is full.
    std::thread reader([&] { piped = ReadBytes(dir / "long_c.h"); });
    r = RunCli(dir, {"long.h"});
    // ReadBytes returns after the tool closes the pipe, so the join waits for the tool's output to
    // end.
    reader.join();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "tarvik-cli: long_c.h: error while writing the file (a line of the input is longer "
              "than any header's, holds '[]' far into it, and the output, no plain file, cannot "
              "take back what was copied of it)\n");
    // The pipe got everything written before the late "[]" was found, including the start of the x
    // line.
    EXPECT_TRUE(piped.starts_with("// before\r\n" + copied + "\r\nxxx"));
    // The failed write leaves the input untouched.
    EXPECT_EQ(ReadBytes(dir / "long.h"), input);
}

// A signal that ends bank mode while it writes leaves no staged file: the
// image goes into a pipe that the test has filled, so the write waits there
// with the header staged beside bank.h.
TEST(CliBank, EndedBySignalLeavesNoStagedFile) {
    // Each signal that ends the process is tried in a fresh directory.
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        test::TempDir dir;
        WriteBytes(dir / "good.hex", ":0400000001020304F2\n");
        WriteBytes(dir / "bank.h", kOldBank);
        ASSERT_EQ(mkfifo((dir / "pipe.bin").c_str(), 0600), 0);
        // O_RDWR makes this descriptor both reader and writer, so the open does not wait (POSIX
        // leaves this undefined for a FIFO; on Linux it opens at once). The tool's later
        // write-open then finds a reader.
        const int pipe = ::open((dir / "pipe.bin").c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(pipe, 0);
        // Writes go in 64 KiB chunks to fill the pipe quickly.
        const std::string full(65536, 'x');
        // A non-blocking write fails with EAGAIN once the pipe is full, which ends the loop. After
        // that, the tool's write into the pipe must block.
        while (::write(pipe, full.data(), full.size()) > 0) {
        }
        // The listing before the run, which the staged file must not outlive.
        const std::string before = dir.Listing();

        // A default Setup: no environment and no prepare hook. The process runs on while the test
        // watches the directory.
        test::CliProcess::Setup setup;
        test::CliProcess process(TARVIK_CLI_PATH, dir.path(), dir.path().parent_path(),
                                 {"--bank", "bank.h", "--bin", "pipe.bin", "good.hex"}, setup);
        // The directory is polled every 5 ms for up to 60 s until the staged header appears. By
        // then the tool is stuck writing into the full pipe.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (dir.Listing() == before && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The staged header is a dot-file beside bank.h, named from it, and it is expected first
        // in the listing.
        EXPECT_TRUE(dir.Listing().starts_with(".bank.h.tarvik-")) << dir.Listing();
        ::kill(process.pid(), signal);
        // Wait collects the end of the process after the signal.
        const Result r = process.Wait();
        ::close(pipe);
        EXPECT_EQ(r.status, -1);  // ended by the signal, as without a staged file
        // The staged file is gone, and bank.h still holds the old bank.
        EXPECT_EQ(dir.Listing(), before);
        EXPECT_EQ(ReadBytes(dir / "bank.h"), kOldBank);
    }
}

// A problem with any input: exit status 1, a message with the place, and
// neither output created or changed. Usage errors: exit status 2.
TEST(CliBank, ProblemsWriteNothing) {
    // Per case: the bank inputs and options, the exit status, and the message line.
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string message;  // after "tarvik-cli: ", before the usage lines
    };
    // bad.hex has 'x' at column 4 of its second record (column 1 is the ':'). far.hex puts a byte
    // at 0x1000, which is 4096, just past the bank. clash.hex gives address 0x0001 a 0x09 where
    // good.hex gave 0x02. two.hex reaches 0x0200, a second 512-byte block, which --slot forbids.
    // Usage errors have status 2.
    const Case cases[] = {
        {{"bad.hex"}, 1, "bad.hex:2: not a record: 'x' in column 4 is no hexadecimal digit"},
        {{"sum.hex"}, 1, "sum.hex:1: checksum 0xF3, but the record's bytes need 0xF2"},
        {{"type.hex"}, 1, "type.hex:1: record type 0x06 is unknown"},
        {{"far.hex"},
         1,
         "far.hex:1: data at address 0x1000 lies beyond the 4096 bytes of the bank"},
        {{"good.hex", "clash.hex"},
         1,
         "clash.hex:1: data byte 0x09 at address 0x0001 differs from 0x02, given at good.hex:1"},
        {{"--slot", "2", "two.hex"},
         1,
         "two.hex:2: --slot 2 takes one program, but the data spans 0x0000 to 0x0200, more "
         "than one 512-byte block"},
        {{"big.bin"}, 1, "big.bin: 4097 bytes do not fit the 4096 bytes there is room for"},
        {{"notes.txt"},
         1,
         "notes.txt: not .hex, .bin or .h: a bank is read from Intel HEX files, raw images and "
         "C headers"},
        {{"missing.hex"}, 1, "missing.hex: failed to read the file (No such file or directory)"},
        {{"--slot", "8", "good.hex"}, 2, "--slot takes a program number from 0 to 7, not '8'"},
        {{"good.hex", "--slot", "1"}, 2, "--slot must be followed by the FILE it places"},
        {{"--fill", "12345", "good.hex"},
         2,
         "--fill takes 8 hexadecimal digits, the bytes of an instruction in order, not '12345'"},
        {{}, 2, "no FILE given"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        test::TempDir dir;
        // The first record is valid, so the error is placed on the second.
        WriteBytes(dir / "bad.hex", ":0400000001020304F2\n:04x0000001020304F2\n");
        // One more than the F2 that the record's bytes need.
        WriteBytes(dir / "sum.hex", ":0400000001020304F3\n");
        // Type 06 is not among the Intel HEX record types 00 to 05.
        WriteBytes(dir / "type.hex", ":00000006FA\n");
        // Length 01, address 1000, type 00, data AA.
        WriteBytes(dir / "far.hex", ":01100000AA45\n");
        WriteBytes(dir / "good.hex", ":0400000001020304F2\n");
        // One byte, 0x09, at address 0x0001.
        WriteBytes(dir / "clash.hex", ":0100010009F5\n");
        // Two records at 0x0000 and 0x0200, 512 bytes apart, so they fall in two programs.
        WriteBytes(dir / "two.hex", ":0400000001020304F2\n:0402000001020304F0\n");
        WriteBytes(dir / "big.bin", std::string(4097, 'x'));
        WriteBytes(dir / "notes.txt", ":0400000001020304F2\n");
        // An existing bank header, so each case can check that the output was left as it was.
        WriteBytes(dir / "out.h", kOldBank);
        // Every case runs in bank mode with a new image name. new.bin must never appear in the
        // listing.
        std::vector<std::string> arguments{"--bank", "out.h", "--bin", "new.bin"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const Result r = RunCli(dir, arguments);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, "");
        // The usage lines follow only for status 2.
        EXPECT_EQ(r.err, "tarvik-cli: " + c.message + "\n" + (c.status == 2 ? kUsage : ""));
        EXPECT_EQ(ReadBytes(dir / "out.h"), kOldBank);
        // The exact listing rules out both new.bin and any staged file.
        EXPECT_EQ(dir.Listing(),
                  "bad.hex big.bin clash.hex far.hex good.hex notes.txt out.h sum.hex two.hex "
                  "type.hex");
    }
}

// --flash and --read: a usage error is told before any port is opened or any
// file written.
// The terminal tarvik-cli runs in is never taken for the board's port: not
// its controlling terminal (/dev/tty), nor a terminal that is one of its
// standard streams. It is refused before anything is written to it or
// changed on it.
TEST(CliBoard, RefusesItsOwnTerminal) {
    // Both ways the terminal can reach the tool: as its controlling terminal, named /dev/tty, and
    // as its standard input, named by its device path.
    for (const bool controlling : {false, true}) {
        SCOPED_TRACE(controlling ? "controlling terminal" : "standard input");
        test::TempDir dir;
        WriteBytes(dir / "a.hex", ":0400000001020304F2\n:00000001FF\n");
        // O_NOCTTY keeps the test process from taking the pseudo-terminal as its own controlling
        // terminal.
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(master, 0);
        // grantpt and unlockpt must succeed before the slave side can be opened.
        ASSERT_EQ(::grantpt(master), 0);
        ASSERT_EQ(::unlockpt(master), 0);
        // ptsname returns a static buffer, so its path is copied.
        const std::string terminal = ::ptsname(master);
        const int slave = ::open(terminal.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(slave, 0);
        // The slave's settings before the run, compared byte for byte afterwards.
        termios before{};
        ASSERT_EQ(::tcgetattr(slave, &before), 0);

        test::CliProcess::Setup setup;
        // setsid makes a new session with no controlling terminal, which TIOCSCTTY needs in order
        // to attach the slave. Otherwise the slave becomes stdin. The exit codes 120 and 121 mark
        // which step failed.
        setup.prepare = [&] {
            if (controlling) {
                if (::setsid() < 0 || ::ioctl(slave, TIOCSCTTY, 0) != 0) _exit(120);
            } else if (::dup2(slave, STDIN_FILENO) < 0) {
                _exit(121);
            }
        };
        // /dev/tty always names the controlling terminal of the process that opens it.
        const std::string port = controlling ? "/dev/tty" : terminal;
        test::CliProcess process(TARVIK_CLI_PATH, dir.path(), dir.path().parent_path(),
                                 {"--flash", port, "a.hex"}, setup);
        const Result r = process.Wait();
        // Status 1, not 2: the call is well formed, and the port is refused when checked.
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err,
                  "tarvik-cli: " + port + " is this terminal, not a serial port to a board\n");
        termios after{};
        ASSERT_EQ(::tcgetattr(slave, &after), 0);
        // Any change to the terminal's modes, speeds or control characters would show as a
        // difference.
        EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0) << "its settings changed";
        // Nothing reached the terminal's screen.
        ::fcntl(master, F_SETFL, O_NONBLOCK);
        char byte = 0;
        // A byte the tool wrote to the slave would be readable here, on the master side.
        EXPECT_EQ(::read(master, &byte, 1), -1) << "it wrote to the terminal";
        // The refusal also comes before any file is written.
        EXPECT_EQ(dir.Listing(), "a.hex");
        ::close(slave);
        ::close(master);
    }
}

// Board-mode usage errors: status 2, the usage lines, and no file read into an output or changed.
TEST(CliBoard, UsageErrorsTouchNothing) {
    struct Case {
        std::vector<std::string> arguments;
        std::string message;  // after "tarvik-cli: ", before the usage lines
    };
    // A forgotten PORT shows up as the FILE being taken for it, with nothing left over. --read's
    // output is checked for input extensions case-insensitively, so ".H" counts like ".h". Each
    // mode refuses the options of the others.
    const Case cases[] = {
        {{"--flash"},
         "--flash needs the serial PORT: a device such as /dev/ttyACM0 or COM3, or auto"},
        {{"--flash", "port"}, "no FILE given"},
        {{"--flash", "port", "--bin", "x.bin", "good.hex"}, "--bin is no option of --flash"},
        {{"--flash", "port", "--strict", "good.hex"}, "--strict is no option of --flash"},
        {{"--bank", "out.h", "--flash", "port", "good.hex"},
         "--bank and --flash are modes of their own: give one of them"},
        {{"--read", "port", "--bank", "out.h", "x.bin"},
         "--read and --bank are modes of their own: give one of them"},
        // The PORT forgotten: the FILE went for it.
        {{"--flash", "slot0.hex"},
         "--flash needs the serial PORT before the FILEs: 'slot0.hex' was taken for the PORT and "
         "no FILE is left; name the port first, such as /dev/ttyACM0, COM3 or auto"},
        {{"--flash", "/dev/ttyACM0"}, "no FILE given"},
        {{"--read", "port"}, "--read takes one IMAGE.bin to write after the PORT"},
        {{"--read", "port", "a.bin", "b.bin"},
         "--read takes one IMAGE.bin to write after the PORT"},
        {{"--read", "port", "good.hex"},
         "IMAGE.bin 'good.hex' ends in .hex, as an input does: the output name is probably "
         "missing"},
        {{"--read", "port", "out.H"},
         "IMAGE.bin 'out.H' ends in .H, as an input does: the output name is probably missing"},
        {{"--read", "port", "--slot", "1", "x.bin"}, "--slot is no option of --read"},
        {{"--read", "port", "--fill", "00000000", "x.bin"}, "--fill is no option of --read"},
        {{"--install-programmer"},
         "--install-programmer needs the serial PORT: a device such as /dev/ttyACM0 or COM3, "
         "or auto"},
        {{"--install-programmer", "port", "good.hex"},
         "--install-programmer takes only the PORT, not 'good.hex'"},
        {{"--install-programmer", "port", "--strict"},
         "--strict is no option of --install-programmer"},
        {{"--install-programmer", "port", "--flash", "port"},
         "--install-programmer and --flash are modes of their own: give one of them"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        test::TempDir dir;
        WriteBytes(dir / "good.hex", ":0400000001020304F2\n");
        // An existing out.h, to prove the --bank cases write nothing.
        WriteBytes(dir / "out.h", "old header");
        const Result r = RunCli(dir, c.arguments);
        // Every case is a usage error, and none reaches a port or a file.
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "tarvik-cli: " + c.message + "\n" + kUsage);
        EXPECT_EQ(ReadBytes(dir / "good.hex"), ":0400000001020304F2\n");
        EXPECT_EQ(ReadBytes(dir / "out.h"), "old header");
        EXPECT_EQ(dir.Listing(), "good.hex out.h");
    }
}

// No output of the bank takes an input's place, nor the other output's;
// bank options need --bank.
TEST(CliBank, OutputsAreNoInputsAndOptionsNeedTheMode) {
    test::TempDir dir;
    WriteBytes(dir / "good.hex", ":0400000001020304F2\n");
    WriteBytes(dir / "o.h", "old");
    // o.bin links to o.h, so --bank and --bin reach one file under two names. "./o.bin" repeats
    // the check with a different spelling.
    std::filesystem::create_symlink("o.h", dir / "o.bin");
    // link.h leads to good.hex, so writing the bank there would overwrite an input through the
    // link.
    std::filesystem::create_symlink("good.hex", dir / "link.h");
    for (const char* bin : {"o.bin", "./o.bin"}) {
        const Result same = RunCli(dir, {"--bank", "o.h", "--bin", bin, "good.hex"});
        EXPECT_EQ(same.status, 2);
        EXPECT_EQ(same.err,
                  std::string("tarvik-cli: --bank and --bin name the same file\n") + kUsage);
    }
    // Found only after the link is followed, this is a failure with status 1, not a usage error,
    // and it carries no usage lines.
    Result r = RunCli(dir, {"--bank", "link.h", "good.hex"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "tarvik-cli: link.h: not written: it is good.hex, an input of this call\n");
    EXPECT_EQ(ReadBytes(dir / "good.hex"), ":0400000001020304F2\n");
    // --slot belongs to bank-reading modes only. The message lists the modes where it works.
    r = RunCli(dir, {"--slot", "1", "good.hex"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(
        r.err,
        std::string("tarvik-cli: --slot is no option of a plain conversion; it works with --bank, "
                    "--show, --list, --flash, --simulate\n") +
            kUsage);
    // Neither o.h nor the input changed.
    EXPECT_EQ(ReadBytes(dir / "o.h"), "old");
    EXPECT_EQ(dir.Listing(), "good.hex link.h o.bin o.h");
}

// Every file of a folder: its bytes and its permission bits.
std::map<std::string, std::pair<std::string, std::filesystem::perms>> Snapshot(
    const std::filesystem::path& dir) {
    // A map from file name to contents and permission bits. Maps compare in full, so one == checks
    // every file of the folder.
    std::map<std::string, std::pair<std::string, std::filesystem::perms>> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        // directory_entry::status follows links, so a link contributes its target's bytes and
        // mode.
        files[entry.path().filename().string()] = {ReadBytes(entry.path()),
                                                   entry.status().permissions()};
    }
    return files;
}

// "'NAME' exists and is no header of ROM arrays: ..."
std::string NotABank(const std::string& name) {
    // The refusal text for an output name that exists but is no bank header.
    return "'" + name +
           "' exists and is no header of ROM arrays: the output name is probably missing; to "
           "replace that file, remove it first";
}

// A header as tarvik writes it, of program 0 only: 0x80 0x00 0x00 0x11 and no-ops.
std::string OneProgramBank() {
    // A bank header of one program: kOldBank's empty array is reopened and filled with 128 rows of
    // 4 bytes, which gives 512 bytes, one full program.
    std::string text = kOldBank;
    // Removes the closing "};\r\n" (4 bytes) so that rows can be appended inside the array.
    text.resize(text.size() - 4);  // "};\r\n"
    // The first row, 0x80 0x00 0x00 0x11, makes this program differ from the fill.
    text += "0x80,0x00,0x00,0x11,\r\n";
    // Rows 1 to 127: 127 more, for 128 in all.
    for (int i = 1; i < 128; ++i) text += "0x00,0x00,0x00,0x11,\r\n";
    return text + "};\r\n";
}

// What a new user tries by mistake: bank mode refuses, and every file that was
// there is byte for byte and mode for mode as it was.
TEST(CliBank, CarelessCallsChangeNoFile) {
    // One data record at 0x0000, in program 0.
    const std::string program0 = ":0400000001020304F2\n:00000001FF\n";
    // A record at 0x0200 = 512, so in program 1. Checksum: 04+02+01+02+03+04 = 0x10, and 0x100 -
    // 0x10 = 0xF0.
    const std::string program1 = ":0402000001020304F0\n:00000001FF\n";
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string message;  // after "tarvik-cli: ", before the usage lines
    };
    // An output name ending in an input extension (any case) is refused before anything is read.
    // Repeated options, extended-address records not 2 bytes long, joined files under --strict,
    // empty inputs, stray bytes shown escaped, headers of no ROM array, misplaced --from, and
    // wrong --diff operands all fail, and every file must stay as it was.
    const Case cases[] = {
        // The output name forgotten: the first input would be replaced.
        {{"--bank", "prog0.hex", "prog1.hex"},
         2,
         "--bank writes OUTPUT.h, not 'prog0.hex': the output name is probably missing"},
        {{"--bank", "Prog.BIN", "prog1.hex"},
         2,
         "--bank writes OUTPUT.h, not 'Prog.BIN': the output name is probably missing"},
        {{"--bank", "out.h", "--bin", "prog0.HEX", "prog1.hex"},
         2,
         "--bin writes IMAGE.bin, not 'prog0.HEX': the output name is probably missing"},
        {{"--bank", "out.h", "--bin", "old.H", "prog1.hex"},
         2,
         "--bin writes IMAGE.bin, not 'old.H': the output name is probably missing"},
        // Options given twice.
        {{"--bank", "a.h", "--bank", "b.h", "prog0.hex"}, 2, "--bank is given twice"},
        {{"--bank", "a.h", "--bin", "a.bin", "--bin", "b.bin", "prog0.hex"},
         2,
         "--bin is given twice"},
        {{"--bank", "a.h", "--fill", "00000011", "--fill", "FFFFFFFF", "prog0.hex"},
         2,
         "--fill is given twice"},
        {{"--bank", "a.h", "--slot", "1", "--slot", "2", "prog0.hex"},
         2,
         "--slot is given twice for one FILE"},
        {{"--bank", "", "prog0.hex"}, 2, "--bank needs the OUTPUT.h to write"},
        // Extended address records of another length than 2.
        {{"--bank", "out.h", "address.hex"},
         1,
         "address.hex:1: extended address record with 0 data bytes: it takes exactly 2"},
        {{"--bank", "out.h", "address4.hex"},
         1,
         "address4.hex:1: extended address record with 4 data bytes: it takes exactly 2"},
        // Files joined into one.
        {{"--strict", "--bank", "out.h", "joined.hex"},
         1,
         "joined.hex:3: record after the end-of-file record at line 2, as when files are "
         "joined into one: give --bank the files one by one"},
        // Files without data.
        {{"--bank", "out.h", "empty.hex"}, 1, "empty.hex: holds no program data"},
        {{"--strict", "--bank", "out.h", "--slot", "3", "empty.bin"},
         1,
         "empty.bin: holds no program data"},
        {{"--bank", "out.h", "--slot", "3", "end.hex"}, 1, "end.hex: holds no program data"},
        // A CR inside a record, from CR-only line ends, stays out of the terminal.
        {{"--bank", "out.h", "cr.hex"},
         1,
         "cr.hex:1: not a record: '\\r' in column 20 is no hexadecimal digit"},
        {{"--bank", "out.h", "escape.hex"},
         1,
         "escape.hex:1: not a record: '\\x1B' in column 4 is no hexadecimal digit"},
        {{"--bank", "out.h", "latin.hex"},
         1,
         "latin.hex:1: not a record: '\\xE9' in column 2 is no hexadecimal digit"},
        // A line longer than any record.
        {{"--bank", "out.h", "long.hex"},
         1,
         "long.hex:1: not a record: the line is longer than any record"},
        // With headers as inputs, "--bank *.h" takes the first header for the
        // output: one that is no header of ROM arrays is kept.
        {{"--bank", "notes.h", "bank.h"}, 2, NotABank("notes.h")},
        {{"--bank", "old.H", "prog1.hex"}, 2, NotABank("old.H")},
        {{"--bank", "vendor.h", "--bin", "out.bin", "bank.h"}, 2, NotABank("vendor.h")},
        // The new options where they do not belong, or left without a FILE.
        {{"--bank", "out.h", "--from", "8", "prog0.hex"},
         2,
         "--from takes a program number from 0 to 7, not '8'"},
        {{"--bank", "out.h", "prog0.hex", "--from", "1"},
         2,
         "--from must be followed by the FILE it takes the program from"},
        {{"--show", "--from", "1", "--from", "2", "bank.h"},
         2,
         "--from is given twice for one FILE"},
        {{"--from", "1", "bank.h"},
         2,
         "--from is no option of a plain conversion; it works with --bank, --show, --list, "
         "--flash, --simulate"},
        {{"--diff", "--fill", "FFFFFFFF", "prog0.hex", "bank.h"},
         2,
         "--fill is no option of --diff"},
        {{"--diff", "--slot", "0", "prog0.hex", "bank.h"}, 2, "--slot is no option of --diff"},
        {{"--show", "--bin", "out.bin", "bank.h"}, 2, "--bin is no option of --show"},
        {{"--diff", "prog0.hex"}, 2, "--diff compares two FILEs, A and B"},
        {{"--diff", "prog0.hex", "prog1.hex", "bank.h"}, 2, "--diff compares two FILEs, A and B"},
        {{"--show", "--bank", "out.h", "prog0.hex"},
         2,
         "--show and --bank are modes of their own: give one of them"},
        {{"--diff", "--diff", "prog0.hex", "prog1.hex"}, 2, "--diff is given twice"},
        {{"--show"}, 2, "no FILE given"},
        // Empty, cut short, missing.
        {{"--show", "empty.h"}, 1, "empty.h: holds no program data"},
        {{"--show", "cut.h"},
         1,
         "cut.h:2: the array declared here is not closed before the end of the file"},
        {{"--bank", "out.h", "--bin", "out.bin", "bank.h", "cut.h"},
         1,
         "cut.h:2: the array declared here is not closed before the end of the file"},
        {{"--diff", "bank.h", "empty.bin"}, 1, "empty.bin: holds no program data"},
        {{"--diff", "missing.hex", "bank.h"},
         1,
         "missing.hex: failed to read the file (No such file or directory)"},
        {{"--show", "--from", "5", "bank.h"}, 1, "bank.h: holds no data for program 5"},
        // The assembler's binary for a later slot: its zeros would replace the
        // programs below it. The port (none by that name) is never opened.
        {{"--flash", "port", "slot3.bin"},
         1,
         "slot3.bin: programs 0 to 2 are all zero bytes, as an assembler writes before a program "
         "it places in slot 3; to write program 3 alone, give --from 3 before slot3.bin"},
        {{"--flash", "auto", "-v", "slot2\x1B.bin"},
         1,
         "slot2\\x1B.bin: programs 0 and 1 are all zero bytes, as an assembler writes before a "
         "program it places in slot 2; to write program 2 alone, give --from 2 before "
         "slot2\\x1B.bin"},
        {{"--flash", "port", "--slot", "4", "prog1.hex", "slot1.bin"},
         1,
         "slot1.bin: program 0 is all zero bytes, as an assembler writes before a program it "
         "places in slot 1; to write program 1 alone, give --from 1 before slot1.bin"},
    };
    // Each case starts from a fresh folder holding every input file, so a case cannot depend on
    // another.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        test::TempDir dir;
        WriteBytes(dir / "prog0.hex", program0);
        WriteBytes(dir / "prog1.hex", program1);
        WriteBytes(dir / "old.H", "old header");
        WriteBytes(dir / "out.h", kOldBank);
        // A mode that is not the default, so the snapshot would also catch a file replaced with a
        // new mode.
        std::filesystem::permissions(dir / "out.h", std::filesystem::perms(0640));
        // Length 00, type 04: an extended linear address record with no data bytes.
        WriteBytes(dir / "address.hex", ":00000004FC\n:0400000001020304F2\n");
        // Type 04 with four data bytes instead of two.
        WriteBytes(dir / "address4.hex", ":0400000400020000F6\n:0400000001020304F2\n");
        // Two files joined: the end-of-file record is the second line, and a record follows it on
        // the third.
        WriteBytes(dir / "joined.hex", program0 + program1);
        WriteBytes(dir / "empty.hex", "");
        WriteBytes(dir / "empty.bin", "");
        // Only the end-of-file record: no program data.
        WriteBytes(dir / "end.hex", ":00000001FF\r\n");
        // CR-only line ends make one long line. The record ":0400000001020304F2" is 19 characters,
        // so the CR is column 20.
        WriteBytes(dir / "cr.hex", ":0400000001020304F2\r:00000001FF\r");
        // ESC is column 4 and must be shown as \x1B, not sent to the terminal.
        WriteBytes(dir / "escape.hex", ":04\x1B[2J");
        WriteBytes(dir / "latin.hex", ":\xE9");
        // 300,001 characters on one line, past any record's length.
        WriteBytes(dir / "long.hex", ":" + std::string(300000, '0') + "\n");
        WriteBytes(dir / "notes.h", "// my notes\nint knobs = 3;\n");
        // A UTF-16LE header with an array not named ROM_xx. It still counts as no bank header, so
        // it is not overwritten.
        WriteBytes(dir / "vendor.h", "\xFF\xFE" + test::Utf16Le(u"const unsigned char prog0[] = {"
                                                                u"\r\n0x00,0x00,0x00,0x11};\r\n"));
        WriteBytes(dir / "bank.h", OneProgramBank());
        WriteBytes(dir / "empty.h", "");
        // The array opened on this file's second line is never closed.
        WriteBytes(dir / "cut.h", "// cut short\nconst unsigned char ROM_00[] PROGMEM = {\n0x00,");
        // 512 zero bytes and then 0x80: program 0 is all zero and program 1 begins with data.
        WriteBytes(dir / "slot1.bin", std::string(512, '\0') + "\x80");
        // 1024 zeros put the first data in program 2. The ESC in the name checks that it is
        // escaped inside the message too.
        WriteBytes(dir / "slot2\x1B.bin", std::string(1024, '\0') + "\x80");
        // 1536 zeros, so programs 0 to 2 are all zero.
        WriteBytes(dir / "slot3.bin", std::string(1536, '\0') + "\x80");
        const auto before = Snapshot(dir.path());
        const Result r = RunCli(dir, c.arguments);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "tarvik-cli: " + c.message + "\n" + (c.status == 2 ? kUsage : ""));
        // == on the maps rather than EXPECT_EQ; on a failure the listing is printed instead of the
        // map.
        EXPECT_TRUE(Snapshot(dir.path()) == before) << dir.Listing();
    }
}

// Careless command lines: an option the mode's usage line does not list, or an
// option without its value, is a usage error that says which, and nothing is
// read, written or opened.
TEST(CliOptions, EachModeTakesWhatItsUsageLineLists) {
    // The locale defaults to C.UTF-8, and only the Japanese cases set their own.
    struct Case {
        std::vector<std::string> arguments;
        std::string message;  // after "tarvik-cli: ", before the usage lines
        const char* locale = "C.UTF-8";
    };
    // The shared tail of every "needs the serial PORT" message.
    const std::string port =
        "needs the serial PORT: a device such as /dev/ttyACM0 or COM3, or auto";
    // --quiet counts as an option like -q. With several misplaced options, the first is named. A
    // value missing at the end, or an option where the value should stand, is named. The PORT may
    // follow -v but not an option that takes a value, so "--flash --slot 1" still lacks it.
    const Case cases[] = {
        // Options of other modes, before or after the mode's option, as written.
        {{"--show", "--strict", "bank.h"}, "--strict is no option of --show"},
        {{"--show", "bank.h", "-q"}, "-q is no option of --show"},
        {{"--diff", "-v", "bank.h", "prog0.hex"}, "-v is no option of --diff"},
        {{"--quiet", "--diff", "bank.h", "prog0.hex"}, "--quiet is no option of --diff"},
        {{"--strict", "--read", "port", "image.bin"}, "--strict is no option of --read"},
        {{"--flash", "port", "prog0.hex", "--bin", "x.bin"}, "--bin is no option of --flash"},
        {{"--bin", "x.bin", "prog0.hex"},
         "--bin is no option of a plain conversion; it works with --bank"},
        {{"--fill", "FFFFFFFF", "prog0.hex"},
         "--fill is no option of a plain conversion; it works with --bank, --show, --list, "
         "--flash, --simulate"},
        // The first of several is named.
        {{"--diff", "--slot", "1", "-v", "bank.h", "prog0.hex"}, "--slot is no option of --diff"},
        // A value missing at the end, or another option where it should stand.
        {{"--show", "bank.h", "--slot"}, "--slot needs a program number from 0 to 7"},
        {{"--show", "--slot", "--from", "1", "bank.h"},
         "--slot needs a program number from 0 to 7"},
        {{"--bank", "out.h", "prog0.hex", "--from"}, "--from needs a program number from 0 to 7"},
        {{"--bank", "out.h", "--fill", "-v", "prog0.hex"},
         "--fill needs a word of 8 hexadecimal digits, the bytes of an instruction in order"},
        {{"--bank", "out.h", "prog0.hex", "--bin"}, "--bin needs the IMAGE.bin to write"},
        {{"--bank", "out.h", "--bin", "--strict", "prog0.hex"},
         "--bin needs the IMAGE.bin to write"},
        {{"--bank"}, "--bank needs the OUTPUT.h to write"},
        {{"--bank", "-v"}, "--bank needs the OUTPUT.h to write"},
        {{"--read", "-v"}, "--read " + port},
        // The PORT waits behind -v, not behind an option that takes a value.
        {{"--flash", "--slot", "1", "prog0.hex"}, "--flash " + port},
        {{"--flash", "--read", "port", "image.bin"}, "--flash " + port},
        // A value that is there but wrong still says what it was.
        {{"--show", "--from", "8", "bank.h"}, "--from takes a program number from 0 to 7, not '8'"},
        {{"--show", "--strict", "bank.h"},
         "--strictは--showのオプションではありません",
         "ja_JP.UTF-8"},
        {{"--slot", "1", "prog0.hex"},
         "--slotは通常の変換のオプションではありません。--bank、--show、--list、--"
         "flash、--simulateと共に使えます",
         "ja_JP.UTF-8"},
        {{"--bank", "out.h", "--slot"},
         "--slotには0から7のプログラム番号が必要です",
         "ja_JP.UTF-8"},
        {{"--fill"}, "--fillには命令のバイトを順に表す8桁の16進数の語が必要です", "ja_JP.UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        test::TempDir dir;
        WriteBytes(dir / "prog0.hex", ":0400000001020304F2\n:00000001FF\n");
        WriteBytes(dir / "bank.h", OneProgramBank());
        WriteBytes(dir / "out.h", kOldBank);
        const auto before = Snapshot(dir.path());
        const Result r = RunCli(dir, c.arguments, c.locale);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        const std::string line = "tarvik-cli: " + c.message + "\n";
        // English runs compare the whole stderr; the Japanese runs compare up to the start of the
        // translated usage lines.
        if (std::string_view(c.locale) == "C.UTF-8") {
            EXPECT_EQ(r.err, line + kUsage);
        } else {
            EXPECT_TRUE(r.err.starts_with(line + "使い方: tarvik-cli ")) << r.err;
        }
        // A usage error reads, writes and opens nothing, so every file keeps its bytes and mode.
        EXPECT_TRUE(Snapshot(dir.path()) == before) << dir.Listing();
    }
}

// Options stand before or after the operands, and a mode's PORT or OUTPUT.h may
// wait behind options that take no value: each pair of calls does the same.
TEST(CliOptions, OptionsStandBeforeOrAfterTheOperands) {
    // Each pair should act alike: a mode option before or after its operands, -v or -q between the
    // mode and its value, "--" before an operand that starts with '-', and --help after --flash.
    const std::vector<std::string> pairs[][2] = {
        {{"--show", "--fill", "FFFFFFFF", "bank.h"}, {"--show", "bank.h", "--fill", "FFFFFFFF"}},
        {{"-v", "--bank", "out.h", "prog0.hex"}, {"--bank", "-v", "out.h", "prog0.hex"}},
        {{"-v", "--bank", "out.h", "prog0.hex"}, {"--bank", "out.h", "prog0.hex", "-v"}},
        {{"--read", "-v", "no-port", "image.bin"}, {"--read", "no-port", "image.bin", "-v"}},
        {{"--read", "-q", "no-port", "image.bin"}, {"-q", "--read", "--", "no-port", "image.bin"}},
        {{"--diff", "--", "-bank.h", "bank.h"}, {"--diff", "bank.h", "--", "-bank.h"}},
        {{"--help"}, {"--flash", "--help"}},
    };
    std::string results;
    for (const auto& pair : pairs) {
        // Status, then stdout and stderr, then the listing, then out.h if it exists. Two runs
        // match only if all of these match.
        std::string outcome[2];
        for (int i = 0; i < 2; ++i) {
            // A fresh folder for each run, so the second run cannot see the first one's outputs.
            test::TempDir dir;
            WriteBytes(dir / "prog0.hex", ":0400000001020304F2\n:00000001FF\n");
            WriteBytes(dir / "bank.h", OneProgramBank());
            WriteBytes(dir / "-bank.h", OneProgramBank());
            const Result r = RunCli(dir, pair[i]);
            outcome[i] = std::to_string(r.status) + "\n" + r.out + r.err + dir.Listing() + "\n" +
                         (std::filesystem::exists(dir / "out.h") ? ReadBytes(dir / "out.h") : "");
        }
        EXPECT_EQ(outcome[0], outcome[1]);
        // Keeps the status of the first run of each pair for the summary check below.
        results += outcome[0].substr(0, outcome[0].find('\n')) + " ";
    }
    // What each did: shown, written, the port tried, compared, helped.
    EXPECT_EQ(results, "0 0 0 1 1 0 0 ");
}

// Replacing an output keeps its permission bits, as saving in place would.
TEST(CliBank, ReplacedOutputsKeepTheirMode) {
    // Modes that are not the defaults, so the check below would catch a replacement created with a
    // fresh mode.
    test::TempDir dir;
    WriteBytes(dir / "prog0.hex", ":0400000001020304F2\n:00000001FF\n");
    WriteBytes(dir / "out.h", kOldBank);
    WriteBytes(dir / "out.bin", "old image");
    std::filesystem::permissions(dir / "out.h", std::filesystem::perms(0640));
    std::filesystem::permissions(dir / "out.bin", std::filesystem::perms(0604));
    const Result r = RunCli(dir, {"--bank", "out.h", "--bin", "out.bin", "prog0.hex"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(ReadBytes(dir / "out.h").starts_with("// ROM_00: from prog0.hex"));
    EXPECT_EQ(ReadBytes(dir / "out.bin").size(), 4096u);
    // The new files took the old files' permission bits.
    EXPECT_EQ(std::filesystem::status(dir / "out.h").permissions(), std::filesystem::perms(0640));
    EXPECT_EQ(std::filesystem::status(dir / "out.bin").permissions(), std::filesystem::perms(0604));
    EXPECT_EQ(dir.Listing(), "out.bin out.h prog0.hex");
}

// Lines of --show from slot `first` to slot 7: "slot N: " and `text`.
std::string ShowLines(const std::string& text, int first = 0) {
    // One line per slot from `first` to 7; first = 4 gives slots 4 to 7.
    std::string lines;
    for (int slot = first; slot < 8; ++slot) {
        lines += "slot " + std::to_string(slot) + ": " + text + "\n";
    }
    return lines;
}

// --show tells what each program holds, its CRC-32 (the values of Python's
// zlib.crc32) and where it came from; the FILEs are read as bank mode reads
// them, --fill, --slot and --from included.
TEST(CliShow, TellsWhatEachProgramHolds) {
    test::TempDir dir;
    // A bank of all 0xFF bytes, and below it a bank of all zero bytes.
    WriteBytes(dir / "erased.bin", std::string(4096, '\xFF'));
    WriteBytes(dir / "zero.bin", std::string(4096, '\0'));
    WriteBytes(dir / "bank.h", OneProgramBank());
    WriteBytes(dir / "bank1.hex", ReadBytes(test::DataDir() / "bank1.hex"));
    // The text shown for a slot that no FILE fills. It is the same for every such slot.
    const std::string empty = "empty, crc32 83ad2b6a\n";
    const std::string bankLine = "1 instruction, crc32 d7fd9227, from bank.h\n";
    struct Case {
        std::vector<std::string> arguments;
        std::string out;
        std::string_view locale = "C.UTF-8";
    };
    // With --fill FFFFFFFF, erased.bin's bytes equal the fill, so each slot reads "empty", though
    // its CRC stays bd7bc39f. --from N without --slot keeps slot N: bank1's program 1 lands in
    // slot 1 and erased.bin's program 2 in slot 2.
    const Case cases[] = {
        {{"--show", "erased.bin"}, ShowLines("erased, crc32 bd7bc39f, from erased.bin")},
        {{"--show", "zero.bin"}, ShowLines("zero, crc32 b2aa7578, from zero.bin")},
        {{"--fill", "FFFFFFFF", "--show", "erased.bin"},
         ShowLines("empty, crc32 bd7bc39f, from erased.bin")},
        // Program 0 of bank.h, one instruction; the others no data.
        {{"--show", "bank.h"}, "slot 0: " + bankLine + ShowLines("empty, crc32 83ad2b6a", 1)},
        // Program 3 of bank1 into slot 0, program 0 of bank.h into slot 5.
        {{"--show", "--from", "3", "--slot", "0", "bank1.hex", "--slot", "5", "bank.h"},
         "slot 0: 23 instructions, crc32 a5ad2741, from bank1.hex\n"
         "slot 1: " +
             empty + "slot 2: " + empty + "slot 3: " + empty + "slot 4: " + empty +
             "slot 5: " + bankLine + "slot 6: " + empty + "slot 7: " + empty},
        {{"--show", "--from", "1", "bank1.hex", "--from", "4", "--slot", "3", "zero.bin", "--from",
          "2", "erased.bin"},
         "slot 0: " + empty +
             "slot 1: 3 instructions, crc32 257b5a07, from bank1.hex\n"
             "slot 2: erased, crc32 bd7bc39f, from erased.bin\n"
             "slot 3: zero, crc32 b2aa7578, from zero.bin\n"
             "slot 4: " +
             empty + "slot 5: " + empty + "slot 6: " + empty + "slot 7: " + empty},
        {{"--show", "zero.bin"},
         "スロット0: ゼロ、crc32 b2aa7578、zero.binから\n"
         "スロット1: ゼロ、crc32 b2aa7578、zero.binから\n"
         "スロット2: ゼロ、crc32 b2aa7578、zero.binから\n"
         "スロット3: ゼロ、crc32 b2aa7578、zero.binから\n"
         "スロット4: ゼロ、crc32 b2aa7578、zero.binから\n"
         "スロット5: ゼロ、crc32 b2aa7578、zero.binから\n"
         "スロット6: ゼロ、crc32 b2aa7578、zero.binから\n"
         "スロット7: ゼロ、crc32 b2aa7578、zero.binから\n",
         "ja_JP.UTF-8"},
    };
    for (const Case& c : cases) {
        // The last argument names the file of the case in a failure report.
        SCOPED_TRACE(c.arguments.back());
        const Result r = RunCli(dir, c.arguments, c.locale);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, c.out);
    }
    // --show reads only: no file was added.
    EXPECT_EQ(dir.Listing(), "bank.h bank1.hex erased.bin zero.bin");
}

// A list in Japanese words takes the Japanese comma, the files of a program
// too; English keeps ", ".
TEST(CliShow, ListsTheFilesInTheLanguagesWay) {
    test::TempDir dir;
    // 256 zero bytes = 64 four-byte instructions, filling 0x000 to 0x0FF of slot 0.
    WriteBytes(dir / "a.bin", std::string(256, '\0'));
    // A record at 0x0100 adds a 65th instruction right after a.bin's bytes, so the two files share
    // slot 0 without a clash.
    WriteBytes(dir / "b.hex", ":0401000001020304F1\n:00000001FF\n");
    const std::vector<std::string> show{"--show", "--slot", "0", "a.bin", "--slot", "0", "b.hex"};
    Result r = RunCli(dir, show, "ja_JP.UTF-8");
    // In Japanese, the two sources are joined with the Japanese comma.
    std::string japanese = "スロット0: 65命令、crc32 35c470ca、a.bin、b.hexから\n";
    for (char slot = '1'; slot <= '7'; ++slot) {
        japanese += std::string("スロット") + slot + ": 空、crc32 83ad2b6a\n";
    }
    EXPECT_EQ(r.out, japanese);
    r = RunCli(dir, show);
    // Only the first line is checked; the English list keeps ", ".
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')),
              "slot 0: 65 instructions, crc32 35c470ca, from a.bin, b.hex");
}

// A FILE of a mode that reads banks is read no further than any bank source
// can be long: links to /dev/zero end at once, nothing is written, and no
// file changes. A .bin ends one byte beyond the bank.
TEST(CliBank, EndlessFilesEndAtTheLimit) {
    test::TempDir dir;
    for (const char* name : {"z.h", "z.hex", "z.bin"}) {
        // Each link leads to an endless stream of zero bytes.
        std::filesystem::create_symlink("/dev/zero", dir / name);
    }
    WriteBytes(dir / "prog0.hex", ":0400000001020304F2\n:00000001FF\n");
    WriteBytes(dir / "out.h", kOldBank);
    // The regular files and where each link leads.
    const auto snapshot = [&dir] {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            files[entry.path().filename().string()] =
                entry.is_symlink() ? "-> " + std::filesystem::read_symlink(entry.path()).string()
                                   : ReadBytes(entry.path());
        }
        return files;
    };
    const auto before = snapshot();
    // The limit text shared by the header and HEX cases.
    const std::string larger = ": larger than any bank source (16 MiB)\n";
    struct Case {
        std::vector<std::string> arguments;
        std::string err;
    };
    // A .bin stops after 4097 bytes, one past the 4096 of a bank, which is enough to tell it is
    // too large. The --flash case fails on the file before the port is tried.
    const Case cases[] = {
        {{"--show", "z.h"}, "tarvik-cli: z.h" + larger},
        {{"--bank", "out.h", "z.bin"},
         "tarvik-cli: z.bin: 4097 bytes do not fit the 4096 bytes there is room for\n"},
        {{"--bank", "out.h", "--bin", "out.bin", "prog0.hex", "z.hex"},
         "tarvik-cli: z.hex" + larger},
        {{"--diff", "prog0.hex", "z.hex"}, "tarvik-cli: z.hex" + larger},
        {{"--flash", "port", "z.h"}, "tarvik-cli: z.h" + larger},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back());
        test::CliProcess::Setup setup;
        // A run that reads without end is stopped, and so fails.
        setup.prepare = [] { ::alarm(20); };
        // RunProcess is called directly, with no locale in the environment, because this Setup
        // carries the alarm.
        const Result r = test::RunProcess(TARVIK_CLI_PATH, dir.path(), dir.path().parent_path(),
                                          c.arguments, setup);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
        EXPECT_TRUE(snapshot() == before) << dir.Listing();
    }
}

// The assembler's binary for a later slot, given whole: --bank and --show
// keep its zeros and warn of them; --from takes its program alone, without a
// word.
TEST(CliBank, ZeroProgramsBeforeASlotAreWarnedOf) {
    test::TempDir dir;
    // 4 bytes written out with explicit length because of the zero bytes, then 508 zeros: 512
    // bytes, one program.
    const std::string program = std::string("\x80\x00\x00\x11", 4) + std::string(508, '\0');
    // 1536 zeros fill programs 0 to 2, so the file's only data is program 3.
    WriteBytes(dir / "slot3.bin", std::string(1536, '\0') + program);
    const std::string warning =
        "tarvik-cli: slot3.bin: warning: programs 0 to 2 are all zero bytes, as an assembler "
        "writes before a program it places in slot 3; to write program 3 alone, give --from 3 "
        "before slot3.bin\n";
    const std::string zero = "zero, crc32 b2aa7578, from slot3.bin\n";
    const std::string empty = "empty, crc32 83ad2b6a\n";
    // The CRC-32 as Python's zlib.crc32 gives it.
    const std::string slot3 = "128 instructions, crc32 56230721, from slot3.bin\n";

    // --show warns on stderr but still succeeds.
    Result r = RunCli(dir, {"--show", "slot3.bin"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, warning);
    EXPECT_EQ(r.out, "slot 0: " + zero + "slot 1: " + zero + "slot 2: " + zero +
                         "slot 3: " + slot3 + ShowLines(empty.substr(0, empty.size() - 1), 4));
    // With --from 3 only program 3 is taken, so no zero programs are included and no warning
    // comes.
    r = RunCli(dir, {"--show", "--from", "3", "slot3.bin"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");

    // The bank keeps the bytes as they are; --strict makes the warning a
    // failure, -q leaves it out (and with --strict counts it).
    struct Case {
        std::vector<std::string> options;
        int status;
        std::string err;
    };
    const Case cases[] = {
        {{}, 0, warning},
        {{"--strict"}, 1, warning},
        {{"-q"}, 0, ""},
        {{"-q", "--strict"}, 1, "tarvik-cli: slot3.bin: 1 warning (a failure with --strict)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.err);
        // Removing the image first proves each run, including those that fail under --strict,
        // writes a new one.
        std::filesystem::remove(dir / "out.bin");
        std::vector<std::string> arguments = c.options;
        // The options of the case come first, then the bank arguments.
        for (const char* argument : {"--bank", "out.h", "--bin", "out.bin", "slot3.bin"}) {
            arguments.push_back(argument);
        }
        r = RunCli(dir, arguments);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
        // The file's 2048 bytes are kept as they are, zeros included, and slots 4 to 7 hold the
        // default fill.
        std::string image = std::string(1536, '\0') + program;
        // 4 programs × 128 words of 00 00 00 11 = 2048 bytes, for a 4096-byte image.
        for (int i = 0; i < 4 * 128; ++i) image += std::string("\0\0\0\x11", 4);
        EXPECT_EQ(ReadBytes(dir / "out.bin"), image);
    }
    // Only the two outputs were added.
    EXPECT_EQ(dir.Listing(), "out.bin out.h slot3.bin");

    // A single zero program before the data, which brings the singular wording in the warning.
    WriteBytes(dir / "slot1.bin", std::string(512, '\0') + program);
    r = RunCli(dir, {"--show", "slot1.bin"}, "ja_JP.UTF-8");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err,
              "tarvik-cli: slot1.bin: 警告: プログラム0はすべて0のバイトで、アセンブラがスロット1に"
              "置くプログラムの前に書くものです。プログラム1だけを書き込むには、slot1.binの前に"
              "--from 1を指定してください\n");
}

// --diff compares program by program; exit status 0 only when all eight are
// the same.
TEST(CliDiff, ComparesProgramByProgram) {
    test::TempDir dir;
    // The sample image is taken to hold the same bank as bank1.hex; the first case checks this.
    const std::string bank = ReadBytes(test::DataDir() / "bank1.bin");
    WriteBytes(dir / "bank.bin", bank);
    WriteBytes(dir / "bank.hex", ReadBytes(test::DataDir() / "bank1.hex"));
    std::string apart = bank;
    // Byte 0x5A7 = 1447 lies in program 2 (1447 / 512 = 2). Flipping its lowest bit turns 0x11
    // into 0x10.
    apart[0x5A7] = static_cast<char>(apart[0x5A7] ^ 1);
    WriteBytes(dir / "apart.bin", apart);
    // Program 3 moved to slot 4, and no-ops where it was.
    std::string moved = bank;
    // Program 3 is copied to slot 4.
    moved.replace(4 * 512, 512, bank.substr(3 * 512, 512));
    // Slot 3 is overwritten with 00 00 00 11 rows.
    for (std::size_t i = 3 * 512; i < 4 * 512; i += 4) moved.replace(i, 4, "\0\0\0\x11", 4);
    WriteBytes(dir / "moved.bin", moved);
    WriteBytes(dir / "bank.h", OneProgramBank());
    // The line for a program that is the same in both FILEs.
    const auto same = [](int program) { return "program " + std::to_string(program) + ": same\n"; };
    struct Case {
        std::string a, b;
        int status;
        std::string out;
    };
    // Moving program 3 shows up as differences in both programs 3 and 4. The first difference is
    // at 0x0600 = 3 × 512 and at 0x0801.
    const Case cases[] = {
        {"bank.hex", "bank.bin", 0,
         same(0) + same(1) + same(2) + same(3) + same(4) + same(5) + same(6) + same(7)},
        {"bank.bin", "apart.bin", 1,
         same(0) + same(1) +
             "program 2: differs in 1 byte, first at 0x05A7 (bank.bin: 0x11, "
             "apart.bin: 0x10)\n" +
             same(3) + same(4) + same(5) + same(6) + same(7)},
        {"bank.hex", "moved.bin", 1,
         same(0) + same(1) + same(2) +
             "program 3: differs in 69 bytes, first at 0x0600 (bank.hex: 0x80, moved.bin: "
             "0x00)\nprogram 4: differs in 69 bytes, first at 0x0801 (bank.hex: 0x40, "
             "moved.bin: 0x20)\n" +
             same(5) + same(6) + same(7)},
        // A header of one program: the rest holds the default fill.
        {"bank.h", "bank.hex", 1,
         "program 0: differs in 6 bytes, first at 0x0000 (bank.h: 0x80, bank.hex: 0xA9)\n"
         "program 1: differs in 7 bytes, first at 0x0200 (bank.h: 0x00, bank.hex: 0x80)\n"
         "program 2: differs in 6 bytes, first at 0x0400 (bank.h: 0x00, bank.hex: 0xC2)\n"
         "program 3: differs in 69 bytes, first at 0x0600 (bank.h: 0x00, bank.hex: 0x80)\n"
         "program 4: differs in 22 bytes, first at 0x0800 (bank.h: 0x00, bank.hex: 0x80)\n"
         "program 5: differs in 18 bytes, first at 0x0A00 (bank.h: 0x00, bank.hex: 0x80)\n"
         "program 6: differs in 26 bytes, first at 0x0C00 (bank.h: 0x00, bank.hex: 0x80)\n"
         "program 7: differs in 8 bytes, first at 0x0E00 (bank.h: 0x00, bank.hex: 0xA4)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a + " " + c.b);
        // Each pair is compared in its own run.
        const Result r = RunCli(dir, {"--diff", c.a, c.b});
        // Any differing program makes the status 1.
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, c.out);
    }
    EXPECT_EQ(dir.Listing(), "apart.bin bank.bin bank.h bank.hex moved.bin");
}

// One input that draws warnings: the file, the locale of the run, the exact
// warnings, and the summary line of -v.
struct WarningCase {
    // The input file's name, which also fixes the output name.
    const char* name;
    std::string bytes;
    // Warnings expected on stderr for a plain run; empty when the input is clean.
    std::string err;
    // The -v line on stdout: source, output, and counts.
    std::string summary;
    // Defaults to C.UTF-8; some cases need a locale whose character set makes a byte a backslash.
    std::string_view locale = "C.UTF-8";
};

// A UTF-16LE text preceded by its byte-order mark.
std::string Bom(std::u16string_view text) {
    return "\xFF\xFE" + test::Utf16Le(text);
}

// Swaps each byte pair of the UTF-16LE encoding to get the big-endian one. The i + 1 check stops
// before an odd last byte.
std::string Utf16Be(std::u16string_view text) {
    std::string bytes = test::Utf16Le(text);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
    return bytes;
}

// `piece` repeated `times` times; zero gives an empty string.
std::string Repeat(std::string_view piece, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

// Every warning that a plain conversion can give, followed by clean inputs that must print
// nothing.
std::vector<WarningCase> WarningCases() {
    // bytes16.hex names three skipped records and counts the rest (5 in all). In order.hex, after
    // the 0x0008 record 0x000C is expected, so 0x0004 is 8 bytes back. In linear.hex, base 0x0001
    // puts the record at 0x00010000, a gap of 65528 after 0x0008. In segment.hex, segment 0x1000 ×
    // 16 = 0x10000 follows 0xFFFC + 4 exactly, so no warning. kanji.h warns in GBK but is clean in
    // UTF-8.
    return {
        {"bytes16.hex",
         ":020000000102FB\n"
         ":10000000000102030405060708090A0B0C0D0E0F78\n"
         ":10001000000102030405060708090A0B0C0D0E0F68\n"
         ":10002000000102030405060708090A0B0C0D0E0F58\n"
         ":10003000000102030405060708090A0B0C0D0E0F48\n"
         ":00000001FF\n",
         "tarvik-cli: bytes16.hex: warning: no 4-byte data record: the header holds no array; "
         "tarvik-cli --bank places records of any length\n"
         "tarvik-cli: bytes16.hex:1: warning: data record with 2 data bytes skipped: only "
         "records with 4 data bytes are converted; tarvik-cli --bank places records of any length\n"
         "tarvik-cli: bytes16.hex:2: warning: data record with 16 data bytes skipped: only "
         "records with 4 data bytes are converted; tarvik-cli --bank places records of any length\n"
         "tarvik-cli: bytes16.hex:3: warning: data record with 16 data bytes skipped: only "
         "records with 4 data bytes are converted; tarvik-cli --bank places records of any length\n"
         "tarvik-cli: bytes16.hex: warning: 2 more data records without 4 data bytes skipped "
         "(5 in all)\n",
         "bytes16.hex -> bytes16.h: 0 arrays, 0 rows\n"},
        {"blanks.hex", ":0400000001020304F2 \n\t:0400040005060708DE\n:0400080001020304EA\r\r\n",
         "tarvik-cli: blanks.hex: warning: no 4-byte data record: the header holds no array\n"
         "tarvik-cli: blanks.hex:1: warning: 4-byte data record skipped because of the blanks "
         "around it\n"
         "tarvik-cli: blanks.hex:2: warning: 4-byte data record skipped because of the blanks "
         "around it\n"
         "tarvik-cli: blanks.hex:3: warning: 4-byte data record skipped because of the blanks "
         "around it\n",
         "blanks.hex -> blanks.h: 0 arrays, 0 rows\n"},
        {"mark.hex", "\xEF\xBB\xBF:0400000001020304F2\n:0400040005060708DE\n:00000001FF\n",
         "tarvik-cli: mark.hex:1: warning: 4-byte data record skipped because of the UTF-8 "
         "byte-order mark before it\n",
         "mark.hex -> mark.h: 1 array, 1 row\n"},
        {"start.hex",
         ":0400000001020304F2\n:0400000500000000F7\n:0400000300001234B3\n:00000001FF\n",
         "tarvik-cli: start.hex:2: warning: start-address record (type 05) skipped: it holds no "
         "program data\n"
         "tarvik-cli: start.hex:3: warning: start-address record (type 03) skipped: it holds no "
         "program data\n",
         "start.hex -> start.h: 1 array, 1 row\n"},
        {"nothex.hex", ":04000000010203GGF2\n:0400040005060708de\n:00000001FF\n",
         "tarvik-cli: nothex.hex:1: warning: record converted with characters that are not "
         "hexadecimal digits, copied as they stand\n",
         "nothex.hex -> nothex.h: 1 array, 2 rows\n"},
        {"checksum.hex", ":0400000001020304F3\n:00000001FF\n",
         "tarvik-cli: checksum.hex:1: warning: record converted with checksum 0xF3, but its "
         "bytes need 0xF2\n",
         "checksum.hex -> checksum.h: 1 array, 1 row\n"},
        {"order.hex",
         ":0400000001020304F2\n:0400080001020304EA\n:0400040005060708DE\n:00000001FF\n",
         "tarvik-cli: order.hex:2: warning: record at address 0x0008 converted where 0x0004 was "
         "expected (a gap of 4 bytes): the rows follow file order, so the program is shifted; "
         "tarvik-cli --bank places "
         "records by their address\n"
         "tarvik-cli: order.hex:3: warning: record at address 0x0004 converted where 0x000C was "
         "expected (8 bytes back): the rows follow file order, so the program is shifted; "
         "tarvik-cli --bank places "
         "records by their address\n",
         "order.hex -> order.h: 1 array, 3 rows\n"},
        {"linear.hex",
         ":020000040000FA\n:0400000001020304F2\n:0400040005060708DE\n:020000040001F9\n"
         ":0400000001020304F2\n:00000001FF\n",
         "tarvik-cli: linear.hex:5: warning: record at address 0x00010000 converted where 0x0008 "
         "was expected (a gap of 65528 bytes): the rows follow file order, so the program is "
         "shifted; tarvik-cli --bank places records by their address\n",
         "linear.hex -> linear.h: 1 array, 3 rows\n"},
        {"malformed.hex", ":04000000010203\n:00000001FF\n",
         "tarvik-cli: malformed.hex: warning: no 4-byte data record: the header holds no array\n"
         "tarvik-cli: malformed.hex:1: warning: line begins with ':' but is not a valid record; "
         "skipped\n",
         "malformed.hex -> malformed.h: 0 arrays, 0 rows\n"},
        {"utf16.hex", Bom(u":0400000001020304F2\r\n:00000001FF\r\n"),
         "tarvik-cli: utf16.hex: warning: no 4-byte data record: the header holds no array\n"
         "tarvik-cli: utf16.hex: warning: the file holds NUL bytes, as text saved as UTF-16 "
         "does: 3 lines holding them were skipped\n",
         "utf16.hex -> utf16.h: 0 arrays, 0 rows\n"},
        {"cr.hex", ":0400000001020304F2\r:0400040005060708DE\r",
         "tarvik-cli: cr.hex: warning: no 4-byte data record: the header holds no array\n"
         "tarvik-cli: cr.hex: warning: the file uses CR alone as line end, which does not end a "
         "line here: 1 line holding CRs was skipped whole\n",
         "cr.hex -> cr.h: 0 arrays, 0 rows\n"},
        {"single.h", "x[] = {\n1, 2,\n};\n",
         "tarvik-cli: single.h: warning: no line holds '[]': the output holds no array, only the "
         "file's "
         "lines copied\n"
         "tarvik-cli: single.h: warning: the file has no byte-order mark and is read as "
         "UTF-16LE, but its bytes look like single-byte text: save it as UTF-16LE or as UTF-8 "
         "with a byte-order mark\n",
         "single.h -> single_c.h: 0 declarations, 1 line\n"},
        // 乗 is 0x81 0x5C in GBK.
        {"kanji.h", Bom(u"// 乗\r\nx[] = {\r\n1, // 乗 \r\n#define A \\\r\n};\r\n"),
         "tarvik-cli: kanji.h:1: warning: written line ends in a double-byte character (bytes "
         "0x81 0x5C) whose last byte is a backslash to a C compiler, so the next line is joined "
         "to it\n"
         "tarvik-cli: kanji.h:3: warning: written line ends in a double-byte character (bytes "
         "0x81 0x5C) whose last byte is a backslash to a C compiler, so the next line is joined "
         "to it\n",
         "kanji.h -> kanji_c.h: 1 declaration, 5 lines\n", "zh_CN.GBK"},
        {"empty.hex", "",
         "tarvik-cli: empty.hex: warning: no 4-byte data record: the header holds no array\n",
         "empty.hex -> empty.h: 0 arrays, 0 rows\n"},
        // Files joined into one: converted as they stand, and said.
        {"joined.hex", ":0400000001020304F2\n:00000001FF\n:0400040005060708DE\n:00000001FF\n",
         "tarvik-cli: joined.hex:3: warning: 2 records follow the end-of-file record at line 2, as "
         "when files are joined into one: tarvik-cli --bank takes the files one by one and places "
         "every record by its address\n",
         "joined.hex -> joined.h: 1 array, 2 rows\n"},
        {"address.hex", ":00000004FC\n:0400000001020304F2\n:00000001FF\n",
         "tarvik-cli: address.hex:1: warning: line begins with ':' but is not a valid record; "
         "skipped\n",
         "address.hex -> address.h: 1 array, 1 row\n"},
        // Cut before the end-of-file record, as "head -n 10 prog.hex" cuts it.
        {"cut.hex", ":0400000001020304F2\n:0400040005060708DE\n",
         "tarvik-cli: cut.hex: warning: no end-of-file record (:00000001FF) after line 2, its "
         "last: every FV-1 assembler ends its HEX with one, so the file was probably cut short "
         "and its last instructions are missing\n",
         "cut.hex -> cut.h: 1 array, 2 rows\n"},
        {"end.hex", ":00000001FF\r\n",
         "tarvik-cli: end.hex: warning: no 4-byte data record: the header holds no array\n",
         "end.hex -> end.h: 0 arrays, 0 rows\n"},
        // Headers saved otherwise than they are read, small ones included.
        {"utf8.h", "// caf\xC3\xA9\nx[] = {\n};\n",
         "tarvik-cli: utf8.h: warning: no line holds '[]': the output holds no array, only the "
         "file's "
         "lines copied\n"
         "tarvik-cli: utf8.h: warning: the file has no byte-order mark and is read as UTF-16LE, "
         "but its bytes look like UTF-8 text: save it as UTF-16LE or as UTF-8 with a byte-order "
         "mark\n",
         "utf8.h -> utf8_c.h: 0 declarations, 1 line\n"},
        {"long.h", "// " + Repeat("\xE6\x97\xA5", 40) + "\n",
         "tarvik-cli: long.h: warning: no line holds '[]': the output holds no array, only the "
         "file's "
         "lines copied\n"
         "tarvik-cli: long.h: warning: the file has no byte-order mark and is read as UTF-16LE, "
         "but its bytes look like UTF-8 text: save it as UTF-16LE or as UTF-8 with a byte-order "
         "mark\n",
         "long.h -> long_c.h: 0 declarations, 1 line\n"},
        {"be.h", Utf16Be(u"x[] = {\n1, 2,\n};\n"),
         "tarvik-cli: be.h: warning: no line holds '[]': the output holds no array, only the "
         "file's "
         "lines copied\n"
         "tarvik-cli: be.h: warning: the file has no byte-order mark and is read as UTF-16LE, "
         "but its bytes look like UTF-16BE text: save it as UTF-16LE or as UTF-8 with a "
         "byte-order mark\n",
         "be.h -> be_c.h: 0 declarations, 1 line\n"},
        {"crhead.h", Bom(u"x[] = {\r1,\r};\ry[] = {\r2,\r};\r"),
         "tarvik-cli: crhead.h: warning: the file uses CR alone as line end, which does not end a "
         "line here: 1 line holds CRs and was copied whole, with at most one declaration replaced "
         "in each\n",
         "crhead.h -> crhead_c.h: 1 declaration, 1 line\n"},
        // ¥ is written as 0x5C in Shift-JIS, whatever character stands before it.
        {"yen.h", Bom(u"// 100¥\r\nx[] = {\r\n1, 2, 3,\r\n};\r\n"),
         "tarvik-cli: yen.h:1: warning: written line ends in U+00A5 '\\' written as the byte 0x5C, "
         "a backslash to a C compiler, so the next line is joined to it\n",
         "yen.h -> yen_c.h: 1 declaration, 4 lines\n", "ctype:ja_JP.SJIS"},
        {"trigraph.h", Bom(u"// what?\?/\r\nx[] = {\r\n};\r\n"),
         "tarvik-cli: trigraph.h:1: warning: written line ends in the trigraph ?\?/, a backslash "
         "to "
         "a C compiler that reads trigraphs, so the next line is joined to it\n",
         "trigraph.h -> trigraph_c.h: 1 declaration, 3 lines\n"},
        // Files that are no header: kept byte for byte, and said.
        {"p0_delay.bin", std::string("\x00\x00\x00\x11\x40\x00\x02\x84", 8),
         "tarvik-cli: p0_delay.bin: warning: no line holds '[]': the output holds no array, only "
         "the file's lines copied\n"
         "tarvik-cli: p0_delay.bin: warning: a .bin file is converted here as a header, line by "
         "line; tarvik-cli --bank and --show read it as a program image\n",
         "p0_delay.bin -> p0_delay_c.h: 0 declarations, 1 line\n"},
        {"photo.jpg", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00", 14),
         "tarvik-cli: photo.jpg: warning: no line holds '[]': the output holds no array, only the "
         "file's lines copied\n"
         "tarvik-cli: photo.jpg: warning: the file is no text (it holds control characters, such "
         "as NUL, that text does not): it is converted as a header all the same; a program "
         "image, named .bin, is read by tarvik-cli --bank and --show\n",
         "photo.jpg -> photo_c.h: 0 declarations, 1 line\n"},
        // Clean inputs print nothing.
        {"bank.hex", test::ReadBytes(test::DataDir() / "bank1.hex"), "",
         "bank.hex -> bank.h: 8 arrays, 1024 rows\n"},
        {"segment.hex", ":04FFFC0001020304F7\n:020000021000EC\n:0400000001020304F2\n:00000001FF\n",
         "", "segment.hex -> segment.h: 1 array, 2 rows\n"},
        {"kanji.h", Bom(u"// 乗\r\nx[] = {\r\n1, // 乗 \r\n#define A \\\r\n};\r\n"), "",
         "kanji.h -> kanji_c.h: 1 declaration, 5 lines\n"},
        {"nomark.h", test::Utf16Le(u"// 日本語のコメント\nconst int x[] = {\n1, 2,\n};\n"), "",
         "nomark.h -> nomark_c.h: 1 declaration, 4 lines\n"},
    };
}

// Every case prints its warnings, and the options change the exit status and
// the texts but never the output.
TEST(CliWarnings, EachCasePrintsItsWarningsAndTheOutputStaysTheSame) {
    // Each case runs three times in a fresh folder: plain, -v with --strict, and -q.
    for (const WarningCase& c : WarningCases()) {
        SCOPED_TRACE(c.name);
        // A missing locale fails the case and moves on to the next.
        if (!HasLocale(c.locale)) {
            ADD_FAILURE() << "locale " << c.locale << " is missing (scripts/test generates it)";
            continue;
        }
        test::TempDir dir;
        WriteBytes(dir / c.name, c.bytes);
        const std::filesystem::path input = dir / c.name;
        // A .hex input gives stem + ".h"; any other gives stem + "_c.h", so photo.jpg gives
        // photo_c.h.
        const auto output =
            dir / (input.stem().string() + (input.extension() == ".hex" ? ".h" : "_c.h"));

        // Warnings alone leave the status at 0.
        Result r = RunCli(dir, {c.name}, c.locale);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
        const std::string plain = ReadBytes(output);

        // --strict turns any warning into status 1, and -v adds the summary on stdout.
        r = RunCli(dir, {"-v", "--strict", c.name}, c.locale);
        EXPECT_EQ(r.status, c.err.empty() ? 0 : 1);
        EXPECT_EQ(r.out, c.summary);
        EXPECT_EQ(r.err, c.err);
        // The options change the exit status and the texts, never the output's bytes.
        EXPECT_EQ(ReadBytes(output), plain);

        // -q silences warnings and summary alike.
        r = RunCli(dir, {"-q", c.name}, c.locale);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out + r.err, "");
        EXPECT_EQ(ReadBytes(output), plain);
    }
}

TEST(CliWarnings, QuietStrictNamesTheFilesWithWarningsAndTheFailures) {
    test::TempDir dir;
    // Two records with checksum F3 where F2 is needed, the second at the address already used, for
    // 3 warnings in all.
    WriteBytes(dir / "a.hex", ":0400000001020304F3\n:0400000001020304F3\n:00000001FF\n");
    WriteBytes(dir / "b.hex", ":0400000001020304F2\n:00000001FF\n");
    // Under -q --strict, each file with warnings is named once with its count, failures are still
    // reported, and the clean b.hex says nothing.
    Result r = RunCli(dir, {"--strict", "-q", "a.hex", "missing.hex", "b.hex"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "tarvik-cli: a.hex: 3 warnings (a failure with --strict)\n"
              "tarvik-cli: missing.hex: failed to read the file (No such file or directory)\n");

    // Without --strict warnings leave the exit status alone; the last of -v and
    // -q counts, and failed files have no summary.
    r = RunCli(dir, {"-q", "-v", "a.hex", "missing.hex", "b.hex"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "a.hex -> a.h: 1 array, 2 rows\nb.hex -> b.h: 1 array, 1 row\n");
    // a.hex's warnings fail the run under --strict even when it comes after a clean file.
    r = RunCli(dir, {"--strict", "b.hex", "a.hex"});
    EXPECT_EQ(r.status, 1);
    // A clean file under --strict gives status 0 and no output.
    r = RunCli(dir, {"--strict", "b.hex"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out + r.err, "");
}

}  // namespace
}  // namespace tarvik
