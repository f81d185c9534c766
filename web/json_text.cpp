/*
 * Builds JSON as UTF-16 text in one buffer. Each value first calls Comma, which reads two flags
 * shared across calls: first_, set by Begin so that a container's first item gets no comma, and
 * keyed_, which lets a value directly after its key skip the comma.
 */
#include "json_text.h"

#include "message_format.h"

namespace tarvik::web {

void JsonText::Comma() {
    // The flag is cleared here, so the item after this value gets its comma.
    if (keyed_) {
        keyed_ = false;
        return;
    }
    if (!first_) text_ += u',';
    first_ = false;
}

JsonText& JsonText::Begin(char16_t bracket) {
    Comma();
    text_ += bracket;
    first_ = true;
    return *this;
}

JsonText& JsonText::End(char16_t bracket) {
    text_ += bracket;
    // Cleared so that a sibling written after this container is preceded by a comma.
    first_ = false;
    return *this;
}

JsonText& JsonText::String(std::u16string_view value) {
    Comma();
    text_ += u'"';
    for (const char16_t unit : value) {
        if (unit == u'"' || unit == u'\\') {
            text_ += u'\\';
            text_ += unit;
        } else if (unit < 0x20) {
            constexpr char16_t kDigits[] = u"0123456789abcdef";
            text_ += u"\\u00";
            text_ += kDigits[unit >> 4];
            text_ += kDigits[unit & 0x0F];
        } else {
            // Every other unit, surrogates included, is copied unchanged.
            text_ += unit;
        }
    }
    text_ += u'"';
    return *this;
}

JsonText& JsonText::Number(std::size_t value) {
    Comma();
    text_ += Decimal(value);
    return *this;
}

JsonText& JsonText::Bool(bool value) {
    Comma();
    text_ += value ? u"true" : u"false";
    return *this;
}

JsonText& JsonText::Null() {
    Comma();
    text_ += u"null";
    return *this;
}

}  // namespace tarvik::web
