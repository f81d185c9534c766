/*
 * Builds the header's text pieces as UTF-16: array names, declaration lines, comment lines, rows
 * of byte literals and instruction words, all with upper-case digits.
 */
#include "header_format.h"

#include <string>

namespace tarvik::header_format {

namespace {

constexpr std::u16string_view kDigits = u"0123456789ABCDEF";

}  // namespace

std::u16string ArrayName(std::size_t number) {
    // The extra "0" pads one-digit numbers to two, so 7 gives "ROM_07" while 12 gives "ROM_12".
    std::u16string name = number < 10 ? u"ROM_0" : u"ROM_";
    for (const char digit : std::to_string(number)) name += static_cast<char16_t>(digit);
    return name;
}

std::u16string Declaration(std::size_t number) {
    return u"const unsigned char " + ArrayName(number) + u"[] PROGMEM = {" +
           std::u16string(kLineEnd);
}

std::u16string Comment(std::u16string_view text) {
    std::u16string line = u"// ";
    // Tabs, CR and LF all fall below U+0020, so none of them can break the comment line.
    for (const char16_t c : text) line += c < 0x20 ? u'?' : c;
    return line + std::u16string(kLineEnd);
}

void Row::Set(std::size_t i, std::uint8_t byte) {
    // The high nibble picks the first digit, so 0xA5 sets 'A' then '5'.
    Set(i, kDigits[byte >> 4], kDigits[byte & 0xF]);
}

std::u16string Word(const InstructionWord& word) {
    std::u16string text;
    for (const std::uint8_t byte : word) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}

}  // namespace tarvik::header_format
