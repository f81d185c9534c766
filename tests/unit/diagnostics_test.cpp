// tarvik-cli's checks, fed directly: the written-line check on the bytes of a
// double-byte code page, and the lead bytes of the code page the program runs in.
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "diagnostics.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace tarvik::cli {
namespace {

std::string Lines(const WarningLog& log) {
    std::string lines;
    for (const Warning& warning : log.Warnings()) {
        lines += std::to_string(warning.line) + ": ";
        lines.append(warning.text.begin(), warning.text.end());  // ASCII texts
        lines += "\n";
    }
    return lines;
}

std::string Joined(std::string_view bytes) {
    return "written line ends in a double-byte character (bytes " + std::string(bytes) +
           " 0x5C) whose last byte is a backslash to a C compiler, so the next line is joined "
           "to it";
}

// Shift-JIS: 能 is 0x94 0x5C, ソ is 0x83 0x5C; 0x94 0x94 is one character too.
TEST(WrittenLineChecks, FindsLinesEndingInADoubleByteCharacterThatEndsInABackslash) {
    const struct {
        std::vector<std::string> writes;
        std::string warnings;
    } cases[] = {
        {{"// \x94\x5C\r\n", "x\r\n"}, "1: " + Joined("0x94") + "\n"},
        {{"// \x83\x5C \t\r\n"}, "1: " + Joined("0x83") + "\n"},
        // A write that ends inside a line continues it.
        {{"// \x94", "\x5C\r\n"}, "2: " + Joined("0x94") + "\n"},
        // Backslashes that are characters of their own.
        {{"#define A \\\r\n"}, ""},
        {{"// \x94\x94\\\r\n"}, ""},
        {{"// \x94\x5C\\\r\n"}, ""},
        {{"\\\r\n"}, ""},
        // Only a line end makes a line; the last line joins nothing.
        {{"// \x94\x5C"}, ""},
    };
    const LeadBytes leads = LeadBytes::ShiftJis();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.writes.front());
        WarningLog log;
        WrittenLineChecks checks(leads);
        std::size_t line = 0;
        for (const std::string& bytes : c.writes) checks.OnWrite(bytes, ++line, log);
        EXPECT_EQ(Lines(log), c.warnings);
    }
}

TEST(WrittenLineChecks, SingleByteCodePagesHaveNoSuchLines) {
    const LeadBytes none;
    WarningLog log;
    WrittenLineChecks checks(none);
    checks.OnWrite("// \x94\x5C\r\n", 1, log);
    EXPECT_EQ(log.total(), 0u);
}

// Warnings of the whole file come first, then the others by line, then the
// counts of those not shown.
TEST(HexChecks, FileWarningsComeFirstAndEachKindIsShownThreeTimes) {
    WarningLog log;
    HexChecks checks;
    const std::u16string lines[] = {
        u":020000000102FB", std::u16string(u":00\0", 4), u":020000000102FB",
        u":020000000102FB", u":020000000102FB",
    };
    std::size_t number = 0;
    for (const std::u16string& line : lines) checks.OnLine(line, ++number, log);
    checks.OnFinish(log);
    const std::string skipped =
        "data record with 2 data bytes skipped: only records with 4 data bytes are converted\n";
    EXPECT_EQ(Lines(log),
              "0: the file holds NUL bytes, as text saved as UTF-16 does: 1 line holding them was "
              "skipped\n"
              "1: " +
                  skipped + "3: " + skipped + "4: " + skipped +
                  "0: 1 more data record without 4 data bytes skipped (4 in all)\n");
    EXPECT_EQ(log.total(), 5u);
    EXPECT_EQ(checks.Summary(), u"0 arrays, 0 rows");
}

// The code page the program writes in decides which bytes lead.
TEST(NativeLeadBytes, FollowTheCodePage) {
#ifdef _WIN32
    const UINT codePage = GetACP();
    const LeadBytes leads = NativeLeadBytes();
    if (codePage == 932) {
        EXPECT_EQ(leads.lead, LeadBytes::ShiftJis().lead);
    } else if (codePage == 1252) {
        EXPECT_FALSE(leads.Any());
    } else {
        GTEST_SKIP() << "code page " << codePage;
    }
#else
    const std::string saved = std::setlocale(LC_CTYPE, nullptr);
    ASSERT_NE(std::setlocale(LC_CTYPE, "zh_CN.GBK"), nullptr)
        << "locale zh_CN.GBK is missing (scripts/test generates it)";
    const LeadBytes gbk = NativeLeadBytes();
    std::setlocale(LC_CTYPE, "C.UTF-8");
    const LeadBytes utf8 = NativeLeadBytes();
    std::setlocale(LC_CTYPE, saved.c_str());

    for (unsigned byte = 0; byte < 256; ++byte) {
        EXPECT_EQ(gbk.lead[byte], byte >= 0x81 && byte <= 0xFE) << byte;
    }
    EXPECT_FALSE(utf8.Any());
#endif
}

}  // namespace
}  // namespace tarvik::cli
