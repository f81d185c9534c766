// What the Intel HEX record reader says of a line.
#include <gtest/gtest.h>

#include <string>

#include "hex_record.h"

namespace tarvik {
namespace {

using Shape = HexLine::Shape;
using Flaw = HexLine::Flaw;
using Surround = HexLine::Surround;

std::string Narrow(std::u16string_view text) {
    std::string out;
    for (const char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

// Which lines become rows: exactly 19 characters, ":04" and type "00"; their
// data characters are copied whatever they are.
TEST(HexRecord, WhichLinesAreRows) {
    struct Case {
        std::u16string line;
        bool row;
    };
    const Case cases[] = {
        {u":0400000001020304F2", true},
        {u":04FFFC0001020304F2", true},                           // any address
        {u":0400000001020304ZZ", true},                           // any checksum
        {u":04000000zz!#  ..F2", true},                           // any data characters
        {u":0400000301020304F2", false},                          // start segment address
        {u":0400000501020304F2", false},                          // start linear address
        {u":0400000101020304F2", false},                          // type 01 is not data
        {u":0400000001020304F2 ", false},                         // trailing blank
        {u" :0400000001020304F2", false},                         // leading blank
        {u"\u00EF\u00BB\u00BF:0400000001020304F2", false},        // behind a UTF-8 mark
        {u":040000000102030F2", false},                           // 18 characters
        {u":1000000001020304050607080910111213141516F2", false},  // 16 data bytes
        {u";0400000001020304F2", false},
        {u":0500000001020304F2", false},
        {u"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadHexLine(c.line).IsRow(), c.row) << Narrow(c.line);
}

TEST(HexRecord, ShapesFlawsAndSurroundings) {
    struct Case {
        std::u16string line;
        Shape shape;
        Flaw flaw;
        std::size_t column;
        Surround surround;
        bool holdsNul, holdsCr;
    };
    const Case cases[] = {
        {u":00000001FF", Shape::Record, Flaw::None, 0, Surround::None, false, false},
        {u"  :00000001ff\t", Shape::Record, Flaw::None, 0, Surround::Blanks, false, false},
        {u"\u00EF\u00BB\u00BF:00000001FF", Shape::Record, Flaw::None, 0, Surround::Utf8Mark, false,
         false},
        {u":00000001FG", Shape::Malformed, Flaw::NotHexDigit, 11, Surround::None, false, false},
        {u" :0000x001FF", Shape::Malformed, Flaw::NotHexDigit, 7, Surround::Blanks, false, false},
        {u":00000001F", Shape::Malformed, Flaw::OddDigitCount, 0, Surround::None, false, false},
        {u":000001FF", Shape::Malformed, Flaw::TooShort, 0, Surround::None, false, false},
        {u":01000001FF", Shape::Malformed, Flaw::CountMismatch, 0, Surround::None, false, false},
        {u":", Shape::Malformed, Flaw::TooShort, 0, Surround::None, false, false},
        {u"x[] = {", Shape::Text, Flaw::None, 0, Surround::None, false, false},
        {u"", Shape::Text, Flaw::None, 0, Surround::None, false, false},
        {std::u16string(u":\0"
                        u"0\0",
                        4),
         Shape::Malformed, Flaw::NotHexDigit, 2, Surround::None, true, false},
        {u":00000001FF\r:00000001FF", Shape::Malformed, Flaw::NotHexDigit, 12, Surround::None,
         false, true},
        {u":00000001FF\r", Shape::Record, Flaw::None, 0, Surround::Blanks, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.line));
        const HexLine line = ReadHexLine(c.line);
        EXPECT_EQ(line.shape, c.shape);
        EXPECT_EQ(line.flaw, c.flaw);
        EXPECT_EQ(line.column, c.column);
        EXPECT_EQ(line.surround, c.surround);
        EXPECT_EQ(line.holdsNul, c.holdsNul);
        EXPECT_EQ(line.holdsCr, c.holdsCr);
    }
}

TEST(HexRecord, FieldsOfARecord) {
    const HexLine line = ReadHexLine(u":10FFF00000010203a4B5C6D7E8F90A1B2C3D4E5FE9");
    ASSERT_TRUE(line.IsRecord());
    EXPECT_EQ(line.count, 16);
    EXPECT_EQ(line.address, 0xFFF0);
    EXPECT_EQ(line.type, hex_type::kData);
    const std::uint8_t expected[] = {0x00, 0x01, 0x02, 0x03, 0xA4, 0xB5, 0xC6, 0xD7,
                                     0xE8, 0xF9, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F};
    EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), line.data.begin()));
    EXPECT_EQ(line.checksum, 0xE9);
    EXPECT_EQ(line.expectedChecksum, 0xE9);
    EXPECT_TRUE(line.checksumValid);
    EXPECT_FALSE(line.IsRow());

    const HexLine address = ReadHexLine(u":020000040001F8");
    EXPECT_EQ(address.type, hex_type::kExtendedLinearAddress);
    EXPECT_EQ(address.Word(), 0x0001);
    EXPECT_EQ(address.expectedChecksum, 0xF9);
    EXPECT_FALSE(address.checksumValid);

    // The largest record: 255 data bytes.
    std::u16string big = u":FF000000";
    unsigned sum = 0xFF;
    for (unsigned i = 0; i < 255; ++i) {
        big += u"AB";
        sum += 0xAB;
    }
    const char16_t digits[] = u"0123456789ABCDEF";
    const unsigned checksum = (0x100 - (sum & 0xFF)) & 0xFF;
    big += digits[checksum >> 4];
    big += digits[checksum & 0xF];
    const HexLine largest = ReadHexLine(big);
    EXPECT_TRUE(largest.IsRecord());
    EXPECT_TRUE(largest.checksumValid);
    EXPECT_EQ(largest.count, 255);
    EXPECT_EQ(largest.data[254], 0xAB);
}

}  // namespace
}  // namespace tarvik
