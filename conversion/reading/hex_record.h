// Reading one line of an Intel HEX file. Every part of tarvik that looks at
// HEX records asks this reader what a line is.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tarvik {

namespace hex_type {
inline constexpr std::uint8_t kData = 0x00;
inline constexpr std::uint8_t kEndOfFile = 0x01;
inline constexpr std::uint8_t kExtendedSegmentAddress = 0x02;
inline constexpr std::uint8_t kStartSegmentAddress = 0x03;
inline constexpr std::uint8_t kExtendedLinearAddress = 0x04;
inline constexpr std::uint8_t kStartLinearAddress = 0x05;
}  // namespace hex_type

struct HexLine {
    enum class Shape {
        Record,     // ':', then hexadecimal digits whose byte count agrees with the length
        Malformed,  // begins with ':' but is no record; flaw says why
        Text,       // anything else, empty lines included
    };
    enum class Flaw {
        None,
        NotHexDigit,    // at column
        OddDigitCount,  // the digits do not make whole bytes
        TooShort,       // fewer digits than count, address, type and checksum need
        CountMismatch,  // the byte count disagrees with the number of data bytes
    };
    // What stands around the content: a record among blanks or behind the
    // bytes of a UTF-8 byte-order mark is not converted.
    enum class Surround { None, Blanks, Utf8Mark };

    Shape shape = Shape::Text;
    bool blank = false;      // nothing but blanks, or nothing at all
    std::size_t digits = 0;  // characters after the ':' of a record or malformed line
    Flaw flaw = Flaw::None;
    std::size_t column = 0;  // 1-based column of the first character that is no digit
    Surround surround = Surround::None;

    // The content has the shape a row is made of: exactly 19 characters,
    // ":04", record type "00". Its data characters are copied into the row as
    // they stand, digits or not.
    bool rowShape = false;

    // Text and malformed lines: what they hold.
    bool holdsNul = false;  // a NUL anywhere in the line, as UTF-16 text read as bytes has
    bool holdsCr = false;   // a CR inside the content, as CR-only line ends leave

    // Records (and row-shaped lines whose digits are all hexadecimal).
    std::uint8_t count = 0;
    std::uint16_t address = 0;
    std::uint8_t type = 0;
    std::uint8_t checksum = 0;
    std::uint8_t expectedChecksum = 0;  // what the other bytes need
    bool checksumValid = false;
    std::array<std::uint8_t, 255> data{};  // the first `count` hold the data bytes; the rest 0

    // The line as it stands becomes a row of the header.
    bool IsRow() const { return rowShape && surround == Surround::None; }
    bool IsRecord() const { return shape == Shape::Record; }
};

// The value of a hexadecimal digit of either case, -1 for any other character.
int HexDigitValue(char16_t c);

// Says what the line (without its line end) is. Characters beyond the ASCII
// range are never digits.
HexLine ReadHexLine(std::u16string_view line);

}  // namespace tarvik
