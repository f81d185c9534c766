#include "line_converter.h"

#include <cstdio>

namespace tarvik {

// Formats an array's opening line, "const unsigned char ROM_nn[] PROGMEM = {" with CR LF, the
// number padded to at least two digits.
std::u16string FormatArrayOpening(unsigned number) {
    char digits[16];
    const int count = std::snprintf(digits, sizeof digits, "%02u", number);
    std::u16string text = u"const unsigned char ROM_";
    text.append(digits, digits + count);
    text += u"[] PROGMEM = {\r\n";
    return text;
}

}  // namespace tarvik
