/*
 * Makes a copy of a message text that a terminal shows as plain characters, deciding for each
 * UTF-16 unit whether to copy it or write it as a C-style escape.
 */
#include "shown_text.h"

#include "text.h"

namespace tarvik {

std::u16string Escaped(std::u16string_view text) {
    constexpr std::u16string_view kDigits = u"0123456789ABCDEF";
    const auto hex = [&](std::u16string& out, unsigned value, std::size_t digits) {
        out += digits == 2 ? u"\\x" : u"\\u";
        for (std::size_t i = digits; i-- > 0;) out += kDigits[(value >> (4 * i)) & 0xF];
    };
    std::u16string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // A high surrogate followed by a low one is one real character, copied as both units; the
        // i++ below then skips its second unit.
        const bool pair = IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]);
        if (pair) {
            shown.append(text.substr(i++, 2));
        } else if (IsEscapedByte(c)) {
            hex(shown, static_cast<unsigned char>(EscapedByteValue(c)), 2);
        } else if (IsSurrogate(c)) {
            hex(shown, c, 4);
        } else if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
            constexpr std::u16string_view kNamed = u"abtnvfr";
            // 0x07..0x0D take their letter by offset: 0x0A - 0x07 = 3 picks 'n', giving "\n"; ESC
            // 0x1B or the C1 control 0x85 get "\x1B", "\x85".
            if (c >= 0x07 && c <= 0x0D) {
                shown += u'\\';
                shown += kNamed[c - 0x07];
            } else {
                hex(shown, c, 2);
            }
        } else {
            shown += c;
        }
    }
    return shown;
}

}  // namespace tarvik
