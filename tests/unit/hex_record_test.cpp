// What the Intel HEX record reader says of a line.
#include <gtest/gtest.h>

#include <string>

#include "hex_record.h"
#include "hex_record_stream.h"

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
        // What IsRow must answer for the line.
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
    // Each line is read on its own, with no stream state; the narrowed line names the failing
    // case.
    for (const Case& c : cases) EXPECT_EQ(ReadHexLine(c.line).IsRow(), c.row) << Narrow(c.line);
}

TEST(HexRecord, ShapesFlawsAndSurroundings) {
    struct Case {
        std::u16string line;
        Shape shape;
        Flaw flaw;
        // Where the flaw is, counted from 1 at the line's first unit, leading blanks included: in
        // " :0000x001FF" the 'x' is the seventh unit, so 7. It is 0 when the flaw has no single
        // place: odd digit count, too short, count mismatch.
        std::size_t column;
        Surround surround;
        // Set when the line holds a NUL or a CR. A CR counts only when text follows it: a CR that
        // ends the line reads as a trailing blank instead.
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
    // Each field is compared separately, so one bad case reports every field that differs, not
    // just the first.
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
    // Count 0x10 gives 16 data bytes at address 0xFFF0, type 00; the digits mix upper and lower
    // case, which must read alike.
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
    // Not a row: only data records with exactly 4 data bytes become rows.
    EXPECT_FALSE(line.IsRow());

    // Its bytes sum to 02+00+00+04+00+01 = 0x07, so the checksum must be 0x100 - 0x07 = 0xF9; the
    // line carries F8, so it stays a record but with an invalid checksum.
    const HexLine address = ReadHexLine(u":020000040001F8");
    EXPECT_EQ(address.type, hex_type::kExtendedLinearAddress);
    EXPECT_EQ(address.count, 2);
    EXPECT_EQ(address.data[0], 0x00);
    EXPECT_EQ(address.data[1], 0x01);
    EXPECT_EQ(address.expectedChecksum, 0xF9);
    EXPECT_FALSE(address.checksumValid);

    // The largest record: 255 data bytes.
    std::u16string big = u":FF000000";
    // The sum starts at the count byte 0xFF; the address and type are zero and add nothing.
    unsigned sum = 0xFF;
    for (unsigned i = 0; i < 255; ++i) {
        big += u"AB";
        sum += 0xAB;
    }
    const char16_t digits[] = u"0123456789ABCDEF";
    // Two's complement of the sum's low byte: 0xFF + 255 × 0xAB = 43860, whose low byte is 0x54,
    // giving 0xAC, written high digit first.
    const unsigned checksum = (0x100 - (sum & 0xFF)) & 0xFF;
    big += digits[checksum >> 4];
    big += digits[checksum & 0xF];
    const HexLine largest = ReadHexLine(big);
    EXPECT_TRUE(largest.IsRecord());
    EXPECT_TRUE(largest.checksumValid);
    EXPECT_EQ(largest.count, 255);
    EXPECT_EQ(largest.data[254], 0xAB);

    // Beyond the count every data byte is 0, whatever was read before.
    const HexLine empty = ReadHexLine(u":00000004FC");
    // With a count of 0, not one element of the data array may hold a value.
    EXPECT_TRUE(std::all_of(empty.data.begin(), empty.data.end(), [](auto b) { return b == 0; }));
}

// The stream's address state: a base only from an extended address record with
// exactly 2 data bytes; any other length is malformed and leaves the base.
TEST(HexRecordStream, OwnsTheBaseAddressAndTheEnd) {
    using Kind = HexItem::Kind;
    // endLine is the number of the line of the End record, 0 until one is read; afterEnd marks
    // items read after it.
    struct Step {
        std::u16string_view line;
        Kind kind;
        std::uint64_t base;
        std::size_t endLine = 0;
        bool afterEnd = false;
    };
    const Step steps[] = {
        {u":0400100001020304E2", Kind::Data, 0},
        {u":020000040001F9", Kind::Address, 0x10000},
        {u"", Kind::Blank, 0x10000},
        {u":00000004FC", Kind::BadAddressRecord, 0x10000},
        {u":0400000400020000F6", Kind::BadAddressRecord, 0x10000},
        {u":0100000202FB", Kind::BadAddressRecord, 0x10000},
        {u":020000021000EC", Kind::Address, 0x10000},
        {u":04000005000000CD2A", Kind::Start, 0x10000},
        {u":00000006FA", Kind::UnknownType, 0x10000},
        {u"text", Kind::NotARecord, 0},
        {u":00000001FF", Kind::End, 0x10000},
        {u"trailing text", Kind::NotARecord, 0, 11},
        {u":020000040000FA", Kind::Address, 0, 11, true},
        {u":00000001FF", Kind::End, 0, 11, true},
    };
    HexRecordStream stream;
    std::size_t number = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.line.begin(), step.line.end()));
        const HexItem item = stream.Read(step.line);
        // Every Read counts as a line, blank and text lines included, starting from 1.
        EXPECT_EQ(item.line, ++number);
        EXPECT_EQ(item.kind, step.kind);
        // The base is checked only for lines that read as records; the 0 given for text lines is
        // never compared.
        if (item.read->IsRecord()) {
            EXPECT_EQ(item.base, step.base);
        }
        EXPECT_EQ(item.endLine, step.endLine);
        EXPECT_EQ(item.afterEnd, step.afterEnd);
    }
}

TEST(HexRecordStream, PlacesDataBytesWithinTheSegment) {
    HexRecordStream stream;
    stream.Read(u":020000021000EC");  // segment 0x1000: base 0x10000
    const HexItem item = stream.Read(u":04FFFE0001020304F5");
    ASSERT_EQ(item.kind, HexItem::Kind::Data);
    // The address is the base plus the record offset plus the byte index, with the sum of offset
    // and index kept within 16 bits: 0xFFFE + 2 wraps to 0x0000, so byte 2 lands at 0x10000, not
    // 0x20000.
    EXPECT_EQ(item.AddressOf(0), 0x1FFFEu);
    EXPECT_EQ(item.AddressOf(1), 0x1FFFFu);
    EXPECT_EQ(item.AddressOf(2), 0x10000u);  // the offset wraps within 64 KB
}

}  // namespace
}  // namespace tarvik
