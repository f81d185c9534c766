// The C header tarvik writes, the one place that knows its text: arrays of
// byte literals named ROM_00, ROM_01, ..., each opened by its declaration
// line, one row of four bytes to a line, closed by "};", every line ended by
// CR LF. The HEX converter, the header rewriter and the bank header all
// write through it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "program_layout.h"

namespace tarvik::header_format {

inline constexpr std::u16string_view kLineEnd = u"\r\n";
// The line that closes an array.
inline constexpr std::u16string_view kClosing = u"};\r\n";

// "ROM_nn": the number in decimal, at least two digits (0 gives "ROM_00",
// 100 gives "ROM_100").
std::u16string ArrayName(std::size_t number);

// "const unsigned char ROM_nn[] PROGMEM = {" and the line end.
std::u16string Declaration(std::size_t number);

// "// text" and the line end: a comment line of the bank header. Characters
// below U+0020 in the text become "?", so that it stays one line.
std::u16string Comment(std::u16string_view text);

// One row, "0xHH,0xHH,0xHH,0xHH," and the line end, its eight digits set in
// place.
class Row {
public:
    static constexpr std::size_t kLength = 22;

    // The two characters of the i-th byte literal, as they are to stand.
    void Set(std::size_t i, char16_t high, char16_t low) {
        text_[2 + 5 * i] = high;
        text_[3 + 5 * i] = low;
    }
    // The i-th byte as upper-case digits.
    void Set(std::size_t i, std::uint8_t byte);

    std::u16string_view text() const { return {text_.data(), kLength}; }

private:
    std::array<char16_t, kLength> text_{u'0', u'x', u'_', u'_', u',',  u'0', u'x', u'_',
                                        u'_', u',', u'0', u'x', u'_',  u'_', u',', u'0',
                                        u'x', u'_', u'_', u',', u'\r', u'\n'};
};

// An instruction word as the bank's messages and comments show it: eight
// upper-case hexadecimal digits, the bytes in order ("00000011").
std::u16string Word(const InstructionWord& word);

}  // namespace tarvik::header_format
