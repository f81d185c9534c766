// tarvik-cli's checks fed directly, and its words: the outcomes and causes,
// the usage against what each mode accepts, the help's width, and the README's
// list of warnings against the warning table.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "finding_log.h"
#include "hex_checks.h"
#include "hex_record.h"
#include "messages.h"
#include "narrow_encoder.h"
#include "options.h"
#include "outcome_words.h"
#include "warning_table.h"
#include "warning_words.h"
#include "written_line_check.h"

namespace tarvik::cli {
namespace {

std::string Ascii(std::u16string_view text) {
    return std::string(text.begin(), text.end());
}

std::u16string Utf16(std::string_view ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

std::string Lines(const FindingLog& log) {
    std::string lines;
    for (const Warning& warning : WarningsIn(log, Language::English)) {
        lines += std::to_string(warning.line) + ": " + Ascii(warning.text) + "\n";
    }
    return lines;
}

// A double-byte code page small enough to know by heart: ASCII, and three
// characters of Shift-JIS, two of them ending in 0x5C, and ¥ as 0x5C.
class ShiftJisSample final : public NarrowEncoder {
public:
    void Append(std::u16string_view text, std::string& out) override {
        static const std::map<char16_t, std::string> kCharacters = {
            {u'能', "\x94\x5C"}, {u'ソ', "\x83\x5C"}, {u'日', "\x93\xFA"}, {u'¥', "\x5C"}};
        for (const char16_t c : text) {
            const auto found = kCharacters.find(c);
            out += found != kCharacters.end() ? found->second : std::string(1, char(c));
        }
    }
};

std::string Joined(std::string_view lead) {
    return "written line ends in a double-byte character (bytes " + std::string(lead) +
           " 0x5C) whose last byte is a backslash to a C compiler, so the next line is joined "
           "to it";
}

TEST(WrittenLineCheck, FindsLinesEndingInADoubleByteCharacterThatEndsInABackslash) {
    const struct {
        std::vector<std::u16string> writes;
        std::string warnings;
    } cases[] = {
        {{u"// 能\r\n", u"x\r\n"}, "1: " + Joined("0x94") + "\n"},
        {{u"// ソ \t\r\n"}, "1: " + Joined("0x83") + "\n"},
        // A write that ends inside a line continues it.
        {{u"// ", u"能\r\n"}, "2: " + Joined("0x94") + "\n"},
        {{u"a\r\n// 能\r\nb\r\n"}, "1: " + Joined("0x94") + "\n"},
        // Backslashes that are characters of their own.
        {{u"#define A \\\r\n"}, ""},
        {{u"// 日\\\r\n"}, ""},
        {{u"// 能\\\r\n"}, ""},
        {{u"\\\r\n"}, ""},
        {{u"// 日\r\n"}, ""},
        // Only a line end makes a line; the last line joins nothing.
        {{u"// 能"}, ""},
    };
    ShiftJisSample encoder;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.writes.size()) + " writes");
        FindingLog log;
        WrittenLineCheck check(log, encoder);
        std::size_t line = 0;
        std::string bytes;
        for (const std::u16string& text : c.writes) {
            encoder.Encode(text, bytes);
            check.OnWrite(text, bytes, ++line);
        }
        EXPECT_EQ(Lines(log), c.warnings);
    }
}

// Warnings of the whole file come first, then the others by line, then the
// counts of those not shown.
TEST(HexChecks, FileWarningsComeFirstAndEachKindIsShownThreeTimes) {
    FindingLog log;
    HexChecks checks(log);
    const std::u16string lines[] = {
        u":020000000102FB", std::u16string(u":00\0", 4), u":020000000102FB",
        u":020000000102FB", u":020000000102FB",
    };
    std::size_t number = 0;
    for (const std::u16string& line : lines) {
        const HexLine read = ReadHexLine(line);
        checks.OnLine(read, read.IsRow(), ++number);
    }
    checks.OnEnd();
    const std::string skipped =
        "data record with 2 data bytes skipped: only records with 4 data bytes are converted; "
        "tarvik-cli --bank places records of any length\n";
    EXPECT_EQ(Lines(log),
              "0: no 4-byte data record: the header holds no array; tarvik-cli --bank places "
              "records of any length\n"
              "0: the file holds NUL bytes, as text saved as UTF-16 does: 1 line holding them was "
              "skipped\n"
              "1: " +
                  skipped + "3: " + skipped + "4: " + skipped +
                  "0: 1 more data record without 4 data bytes skipped (4 in all)\n");
    EXPECT_EQ(log.total(), 6u);
    EXPECT_EQ(checks.rows(), 0u);
}

TEST(MessageFormat, FillsInNumbersTextsAndPlurals) {
    constexpr Wording kSummary{u"{0} -> {1}: {2|array|arrays}, {3|row|rows}",
                               u"{0} -> {1}: 配列{2}個、{3}行"};
    EXPECT_EQ(FillIn(kSummary, Language::English, {u"a.hex", u"a.h", 1, 2}),
              u"a.hex -> a.h: 1 array, 2 rows");
    EXPECT_EQ(FillIn(kSummary, Language::Japanese, {u"a.hex", u"a.h", 12, 2}),
              u"a.hex -> a.h: 配列12個、2行");
    EXPECT_EQ(FillIn({u"{0|byte|bytes} {{x}", u"{0}バイト {{x}"}, Language::English, {0}),
              u"0 bytes {x}");
    EXPECT_EQ(FillIn({u"{0|line|lines} {0:was|were} {1}", u"{0}行を{1}"}, Language::English,
                     {1, u"kept"}),
              u"1 line was kept");
    EXPECT_EQ(Hex(0x5C, 2), u"0x5C");
    EXPECT_EQ(Hex(0x12345, 4), u"0x12345");
}

// The window's own texts are the Japanese words of the outcomes, and the
// core's own causes have words in both languages.
TEST(OutcomeWords, TheWindowsTextsAndTheCausesInBothLanguages) {
    EXPECT_EQ(OutcomeWords(Outcome::InputNotOpened, Language::Japanese),
              u"ファイルの読み込みに失敗しました");
    EXPECT_EQ(OutcomeWords(Outcome::OutputNotCreated, Language::Japanese),
              u"ファイルの作成に失敗しました");
    EXPECT_EQ(OutcomeWords(Outcome::ReadFailed, Language::Japanese),
              u"ファイルの読み込み中にエラーが発生しました");
    EXPECT_EQ(OutcomeWords(Outcome::WriteFailed, Language::Japanese),
              u"ファイルの書き込み中にエラーが発生しました");
    const Cause bigEndian = Cause::Of(Cause::Code::BigEndianText);
    EXPECT_EQ(FailureWords(Outcome::InputNotOpened, bigEndian, Language::English),
              u"failed to read the file (UTF-16 big-endian text is not supported)");
    EXPECT_EQ(FailureWords(Outcome::InputNotOpened, bigEndian, Language::Japanese),
              u"ファイルの読み込みに失敗しました "
              u"(UTF-16ビッグエンディアンのテキストには対応していません)");
    // The system's words as it gave them; its number where it gave none.
    EXPECT_EQ(CauseWords({Cause::Code::System, 5, u"Access is denied"}, Language::English),
              u"Access is denied");
    EXPECT_EQ(CauseWords({Cause::Code::System, 1234, {}}, Language::English), u"system error 1234");
    EXPECT_EQ(CauseWords({}, Language::Japanese), u"");
}

// The English help fits a terminal of 80 columns.
TEST(HelpText, FitsEightyColumns) {
    std::istringstream help(Ascii(HelpText(Language::English)));
    for (std::string line; std::getline(help, line);) EXPECT_LE(line.size(), 80u) << line;
}

// The forms of the usage, each joined into one line, without "usage:" or "or:".
std::vector<std::string> UsageLines() {
    std::vector<std::string> forms;
    std::istringstream usage(Ascii(UsageText(Language::English)));
    for (std::string line; std::getline(usage, line);) {
        const std::size_t start = line.find_first_not_of(' ');
        if (line.compare(start, 7, "usage: ") == 0 || line.compare(start, 4, "or: ") == 0) {
            forms.push_back(line.substr(line.find(':') + 2));
        } else {
            forms.back() += ' ';
            forms.back() += line.substr(start);
        }
    }
    return forms;
}

// Each form of the usage is what its mode accepts: every option it shows is
// taken, before or after the operands, and every other option is refused,
// named; a value missing says what it needs.
TEST(Usage, EachFormIsWhatItsModeAccepts) {
    EXPECT_EQ(UsageLines().size(), 9u);
    const std::map<std::string, std::string> values = {
        {"OUTPUT.h", "out.h"}, {"PORT", "port"}, {"IMAGE.bin", "image.bin"},
        {"WORD", "00000011"},  {"N", "1"},       {"V", "0.5"},
        {"SECONDS", "1.5"},    {"HZ", "32768"},  {"IN.wav", "in.wav"},
    };
    const std::vector<std::string> options = {
        "-v",     "--verbose", "-q",     "--quiet", "--strict", "--bin",  "--fill", "--slot",
        "--from", "--program", "--pot0", "--pot1",  "--pot2",   "--tail", "--clock"};
    const std::regex mode("^tarvik-cli (--[a-z-]+)(?: ([A-Z][A-Za-z.]*))?(?: (OUT.wav))?");
    const std::regex option(R"(\[(-[-a-z0-9]*)(?: ([A-Z][A-Za-z.]*))?[\] ]|\| (-[a-z])\])");
    for (const std::string& form : UsageLines()) {
        SCOPED_TRACE(form);
        std::vector<std::u16string> lead;  // the mode's option and its value
        std::smatch match;
        if (std::regex_search(form, match, mode)) {
            lead.push_back(Utf16(match[1].str()));
            if (match[2].matched) lead.push_back(Utf16(values.at(match[2].str())));
            if (match[3].matched) lead.push_back(u"out.wav");
        }
        std::vector<std::u16string> operands = {u"a.hex"};
        if (form.ends_with(" A B")) operands = {u"a.hex", u"b.hex"};
        if (form.ends_with(" IMAGE.bin")) operands = {u"x.bin"};
        if (form.starts_with("tarvik-cli --install-programmer ")) operands = {};
        std::map<std::string, std::string> shown;  // option: its value, if any
        for (auto it = std::sregex_iterator(form.begin(), form.end(), option);
             it != std::sregex_iterator(); ++it) {
            const std::string name = (*it)[1].matched ? (*it)[1] : (*it)[3];
            shown[name] = (*it)[2].matched ? values.at((*it)[2].str()) : "";
        }
        shown.erase("--help");
        shown.erase("--version");
        EXPECT_EQ(shown.contains("--"), !operands.empty())
            << "every form with operands ends the options with --";
        for (const auto& [name, value] : shown) {
            SCOPED_TRACE(name);
            std::vector<std::u16string> given = {Utf16(name)};
            if (!value.empty()) given.push_back(Utf16(value));
            // Before the operands and, but for --, --slot and --from (which
            // concern the FILE after them), after them.
            std::vector<std::vector<std::u16string>> calls = {lead};
            calls[0].insert(calls[0].end(), given.begin(), given.end());
            calls[0].insert(calls[0].end(), operands.begin(), operands.end());
            if (name != "--" && name != "--slot" && name != "--from") {
                calls.push_back(lead);
                calls[1].insert(calls[1].end(), operands.begin(), operands.end());
                calls[1].insert(calls[1].end(), given.begin(), given.end());
            }
            for (const std::vector<std::u16string>& call : calls) {
                const Options read = ReadOptions(call);
                EXPECT_NE(read.action, Options::Action::UsageError)
                    << Ascii(Say(Language::English, read.problem));
                EXPECT_EQ(read.files.size(), operands.size());
            }
            if (value.empty()) continue;
            std::vector<std::u16string> missing = lead;
            missing.push_back(Utf16(name));
            EXPECT_EQ(ReadOptions(missing).action, Options::Action::UsageError);
            EXPECT_NE(ReadOptions(missing).problem, Message::UnknownOption);
        }
        for (const std::string& name : options) {
            const bool listed = shown.contains(name) ||
                                (name == "--verbose" && shown.contains("-v")) ||
                                (name == "--quiet" && shown.contains("-q"));
            if (listed) continue;
            SCOPED_TRACE(name);
            std::vector<std::u16string> call = lead;
            call.push_back(Utf16(name));
            const std::map<std::string, std::string> taken = {
                {"--bin", "o.bin"}, {"--fill", "00000011"}, {"--slot", "1"},   {"--from", "1"},
                {"--program", "1"}, {"--pot0", "0.5"},      {"--pot1", "0.5"}, {"--pot2", "0.5"},
                {"--tail", "1"},    {"--clock", "32768"}};
            if (taken.contains(name)) call.push_back(Utf16(taken.at(name)));
            call.insert(call.end(), operands.begin(), operands.end());
            const Options read = ReadOptions(call);
            ASSERT_EQ(read.action, Options::Action::UsageError);
            EXPECT_EQ(read.problem,
                      lead.empty() ? Message::UsageNotOfConversion : Message::UsageNotOfMode);
            ASSERT_FALSE(read.values.empty());
            EXPECT_EQ(read.values[0], UsageValue(std::u16string_view(call[lead.size()])));
        }
    }
}

#ifdef TARVIK_README
// The README's list of warnings names every kind with the same summary.
TEST(WarningTable, ReadmeListsEveryKind) {
    std::ifstream file(TARVIK_README);
    std::stringstream readme;
    readme << file.rdbuf();
    for (std::size_t i = 0; i < kWarningKinds; ++i) {
        const std::string summary = Ascii(WarningOf(static_cast<WarningKind>(i)).summary.english);
        EXPECT_NE(readme.str().find("- " + summary), std::string::npos) << summary;
    }
}
#endif

}  // namespace
}  // namespace tarvik::cli
