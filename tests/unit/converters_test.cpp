// The two line converters, line in, texts out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "header_rewriter.h"
#include "hex_record_converter.h"
#include "text_recorder.h"

namespace tarvik {
namespace {

using Texts = std::vector<std::u16string>;

// All texts a converter produces for the lines, OnEnd's included, joined.
std::u16string Convert(CLineConverter& converter, const std::vector<std::u16string>& lines) {
    // Each line goes to OnLine in order, then OnEnd, all into one recorder whose texts are joined.
    test::TextRecorder out;
    for (const auto& line : lines) converter.OnLine(line, out);
    converter.OnEnd(out);
    return out.Joined();
}

// The texts written for one line.
Texts OnLine(CLineConverter& converter, std::u16string_view line) {
    // Keeps the separate texts of one line, so tests can check how a line's output is split.
    test::TextRecorder out;
    converter.OnLine(line, out);
    return out.texts;
}

std::u16string ConvertHex(const std::vector<std::u16string>& lines) {
    CHexRecordConverter converter;
    return Convert(converter, lines);
}

std::u16string ConvertHeader(const std::vector<std::u16string>& lines) {
    CHeaderRewriter converter;
    return Convert(converter, lines);
}

// n data records; record i carries the bytes i>>8, i&0xFF, 0xAB, 0xCD.
std::vector<std::u16string> Records(unsigned n) {
    // Each record declares 4 bytes at address 0 with type 00; the trailing FF is no real checksum,
    // which the converter ignores. Record 300 is ":04000000012CABCDFF".
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    std::vector<std::u16string> lines;
    for (unsigned i = 0; i < n; ++i) {
        std::u16string line = u":04000000";
        for (const unsigned byte : {(i >> 8) & 0xFF, i & 0xFF, 0xABu, 0xCDu}) {
            line += kDigits[byte >> 4];
            line += kDigits[byte & 0xF];
        }
        line += u"FF";
        lines.push_back(line);
    }
    return lines;
}

// The row the converter must write for record i; record 300 gives "0x01,0x2C,0xAB,0xCD,\r\n".
std::u16string Row(unsigned i) {
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    std::u16string row;
    for (const unsigned byte : {(i >> 8) & 0xFF, i & 0xFF, 0xABu, 0xCDu}) {
        row += u"0x";
        row += kDigits[byte >> 4];
        row += kDigits[byte & 0xF];
        row += u',';
    }
    return row + u"\r\n";
}

// The expected text for n records, built independently of the converter.
std::u16string ExpectedArrays(unsigned n) {
    std::u16string all;
    for (unsigned i = 0; i < n; ++i) {
        // Every 128th record opens the next array; the name is padded to two digits only below 10,
        // so array 100 is ROM_100.
        if (i % 128 == 0) {
            if (i != 0) all += u"};\r\n";
            all += u"const unsigned char ROM_" + std::u16string(i / 128 < 10 ? u"0" : u"") +
                   [](unsigned v) {
                       std::u16string s;
                       for (char c : std::to_string(v)) s += static_cast<char16_t>(c);
                       return s;
                   }(i / 128) +
                   u"[] PROGMEM = {\r\n";
        }
        all += Row(i);
    }
    return all + u"};\r\n";
}

TEST(HexRecordConverter, WorkedExample) {
    // The end-of-file record adds nothing; the closing comes from OnEnd.
    EXPECT_EQ(ConvertHex({u":0400000001020304F2", u":04000400A0B0C0D018", u":00000001FF"}),
              u"const unsigned char ROM_00[] PROGMEM = {\r\n"
              u"0x01,0x02,0x03,0x04,\r\n"
              u"0xA0,0xB0,0xC0,0xD0,\r\n"
              u"};\r\n");
}

TEST(HexRecordConverter, GroupsRowsIntoArraysOf128) {
    // Counts around the 128-row bound: 128 fills one array, 129 starts a second, and 1025 needs
    // nine.
    for (const unsigned n : {1u, 127u, 128u, 129u, 256u, 1024u, 1025u}) {
        EXPECT_EQ(ConvertHex(Records(n)), ExpectedArrays(n)) << n << " records";
    }
}

TEST(HexRecordConverter, ArrayChangeIsOneText) {
    CHexRecordConverter converter;
    const auto records = Records(129);
    // The first 128 records fill ROM_00, so record 128 opens ROM_01.
    for (unsigned i = 0; i < 128; ++i) OnLine(converter, records[i]);
    const Texts texts = OnLine(converter, records[128]);
    ASSERT_EQ(texts.size(), 2u);
    // Closing ROM_00 and opening ROM_01 are one text, and the row follows as its own.
    EXPECT_EQ(texts[0], u"};\r\nconst unsigned char ROM_01[] PROGMEM = {\r\n");
    EXPECT_EQ(texts[1], Row(128));
}

TEST(HexRecordConverter, The101stArrayIsRom100) {
    // 12801 records fill arrays 0 to 99 and leave one row in array 100.
    const std::u16string out = ConvertHex(Records(100 * 128 + 1));
    EXPECT_NE(out.find(u"};\r\nconst unsigned char ROM_99[] PROGMEM = {\r\n"),
              std::u16string::npos);
    EXPECT_TRUE(out.ends_with(u"};\r\nconst unsigned char ROM_100[] PROGMEM = {\r\n" + Row(12800) +
                              u"};\r\n"));
}

TEST(HexRecordConverter, WithoutDataRecordsOnlyTheClosingIsWritten) {
    EXPECT_EQ(ConvertHex({}), u"};\r\n");
    // Extended-address, end-of-file and empty lines are no data rows, so only OnEnd's closing is
    // written.
    EXPECT_EQ(ConvertHex({u":020000040000FA", u":00000001FF", u""}), u"};\r\n");
}

TEST(HexRecordConverter, CopiesDataCharactersAsTheyStand) {
    EXPECT_EQ(ConvertHex({u":04000000ab0Cd1eFF2"}),
              u"const unsigned char ROM_00[] PROGMEM = {\r\n0xab,0x0C,0xd1,0xeF,\r\n};\r\n");
    // The checksum is ignored and the eight data characters are copied in pairs unchecked: "G1"
    // gives 0xG1.
    EXPECT_EQ(ConvertHex({u":04000000G1 2x:;F00"}),
              u"const unsigned char ROM_00[] PROGMEM = {\r\n0xG1,0x 2,0xx:,0x;F,\r\n};\r\n");
}

TEST(HexRecordConverter, OtherLinesNeitherEndNorStartAnArray) {
    // A type-05 record, an empty line and an end-of-file record are put among the data; grouping
    // must stay as for 130 plain records.
    auto lines = Records(130);
    lines.insert(lines.begin() + 128, u":00000001FF");
    lines.insert(lines.begin() + 64, u"");
    lines.insert(lines.begin() + 1, u":0400000501020304F2");
    EXPECT_EQ(ConvertHex(lines), ExpectedArrays(130));
}

TEST(HexRecordConverter, SixteenByteRecordsAreSkipped) {
    // Only 4-byte data records become rows; a 16-byte one is skipped whole.
    EXPECT_EQ(ConvertHex({u":10000000000102030405060708090A0B0C0D0E0F78", u":00000001FF"}),
              u"};\r\n");
}

TEST(HeaderRewriter, ReplacesDeclarationsAndCopiesOtherLines) {
    // "prog1[] =" has no brace, so it becomes the bare declaration with its own brace, and the "{"
    // line after it is copied too.
    EXPECT_EQ(ConvertHeader({u"// bank", u"unsigned char prog0[] = {", u"0x00, 0x01,", u"};", u"",
                             u"unsigned char prog1[] =", u"{", u"0x02,", u"};"}),
              u"// bank\r\n"
              u"const unsigned char ROM_00[] PROGMEM = {\r\n"
              u"0x00, 0x01,\r\n"
              u"};\r\n"
              u"\r\n"
              u"const unsigned char ROM_01[] PROGMEM = {\r\n"
              u"{\r\n"
              u"0x02,\r\n"
              u"};\r\n");
}

TEST(HeaderRewriter, DeclarationLines) {
    struct Case {
        std::u16string line;
        std::u16string text;
    };
    const Case cases[] = {
        // Nothing after the brace, or no brace: the declaration alone.
        {u"unsigned char p[] = {", u"const unsigned char ROM_00[] PROGMEM = {\r\n"},
        {u"int x[]", u"const unsigned char ROM_00[] PROGMEM = {\r\n"},
        {u"// a comment about p[]", u"const unsigned char ROM_00[] PROGMEM = {\r\n"},
        {u"x[] = {   ", u"const unsigned char ROM_00[] PROGMEM = {   \r\n"},
        // Values after the brace stay on the declaration's line.
        {u"unsigned char p[] = {0x01, 0x02,",
         u"const unsigned char ROM_00[] PROGMEM = {0x01, 0x02,\r\n"},
        {u"char q[]={1,2};", u"const unsigned char ROM_00[] PROGMEM = {1,2};\r\n"},
        // Only a brace after the brackets counts.
        {u"{ p[] = 0", u"const unsigned char ROM_00[] PROGMEM = {\r\n"},
        // Brackets with anything between them are no declaration.
        {u"unsigned char p[ ] = {", u"unsigned char p[ ] = {\r\n"},
        {u"unsigned char p[512] = {", u"unsigned char p[512] = {\r\n"},
        {u"", u"\r\n"},
        {u"a\rb", u"a\rb\r\n"},
    };
    for (const Case& c : cases) {
        // A fresh rewriter each time keeps every declaration at ROM_00.
        CHeaderRewriter converter;
        EXPECT_EQ(OnLine(converter, c.line), Texts{c.text})
            << std::string(c.line.begin(), c.line.end());
    }
}

// A line too long to hold, given in pieces, is rewritten into the same text
// as the whole line: copied until "[]" turns up, which takes back what was
// copied, "[" and "]" in two pieces, the "{" in a later piece, or at a
// piece's end with nothing after it.
TEST(HeaderRewriter, ALineInPiecesIsRewrittenAsTheWholeLine) {
    const std::u16string lines[] = {
        u"// no brackets at all, only text [ ] and ] [",
        u"int rom[] = { 1, 2, 3,",
        u"a long comment, then at last x[] = {0x01, 0x02,",
        u"const unsigned char y[] PROGMEM = {",
        u"const unsigned char y[] PROGMEM =",
        u"[] {{ values",
        u"]] []",
    };
    for (const std::u16string& line : lines) {
        CHeaderRewriter whole;
        // The whole line, between two others, gives the reference text each split must match.
        const std::u16string expected = Convert(whole, {u"before", line, u"after"});
        for (std::size_t piece = 1; piece < line.size(); ++piece) {
            CHeaderRewriter rewriter;
            test::TextRecorder out;
            rewriter.OnLine(u"before", out);
            std::u16string_view rest = line;
            // Pieces go to OnPiece while more than one piece remains; the last 1 to piece
            // characters end the line through OnLine.
            while (rest.size() > piece) {
                rewriter.OnPiece(rest.substr(0, piece), out);
                rest.remove_prefix(piece);
            }
            rewriter.OnLine(rest, out);
            rewriter.OnLine(u"after", out);
            rewriter.OnEnd(out);
            EXPECT_EQ(out.Joined(), expected)
                << std::string(line.begin(), line.end()) << ", pieces of " << piece;
        }
    }
}

TEST(HeaderRewriter, NumbersRunOnAndEndAddsNothing) {
    CHeaderRewriter converter;
    // 100 declarations use ROM_00 to ROM_99, so the next one, even in a comment, is ROM_100.
    for (unsigned i = 0; i < 100; ++i) OnLine(converter, u"x[]");
    EXPECT_EQ(OnLine(converter, u"/* [] */"),
              Texts{u"const unsigned char ROM_100[] PROGMEM = {\r\n"});
    EXPECT_EQ(OnLine(converter, u"};"), Texts{u"};\r\n"});
    test::TextRecorder end;
    converter.OnEnd(end);
    // Unlike the HEX converter, the rewriter writes no closing at the end; the header's own "};"
    // lines are copied.
    EXPECT_TRUE(end.texts.empty());
}

}  // namespace
}  // namespace tarvik
