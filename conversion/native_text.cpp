/*
 * Converts between UTF-16 and UTF-8 in two modes. FromUtf8Name decodes bytes and turns the lead
 * byte of each invalid sequence into the escape unit U+DC00 plus that byte. ToUtf8Name and ToUtf8
 * both use EncodeUtf8, which joins surrogate pairs and hands each unpaired surrogate to a
 * callback. That callback either restores an escaped byte or writes U+FFFD.
 */
#include "native_text.h"

namespace tarvik {

namespace {

// Example: U+00E9 takes two bytes, 0xC0 | 3 and 0x80 | 0x29, that is C3 A9.
void AppendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Walks text by code points; lone surrogates are handed to onLone.
template <class OnLone>
std::string EncodeUtf8(std::u16string_view text, OnLone onLone) {
    std::string out;
    // Every unit gives at least one byte, so this reserve is a lower bound.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
            AppendUtf8(0x10000 + ((char32_t(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00), out);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            onLone(c, out);
        } else {
            AppendUtf8(c, out);
        }
    }
    return out;
}

}  // namespace

std::u16string FromUtf8Name(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    for (std::size_t i = 0; i < size;) {
        const unsigned char lead = p[i];
        // C0, C1, F5 to FF and the continuation bytes 80 to BF cannot start a sequence and get
        // length 0.
        std::size_t length = lead < 0x80                    ? 1
                             : lead >= 0xC2 && lead <= 0xDF ? 2
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                            : 0;
        // The mask keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three and 0x07 for
        // four.
        char32_t c = length <= 1 ? lead : lead & (0xFF >> (length + 1));
        bool valid = length != 0 && i + length <= size;
        for (std::size_t k = 1; valid && k < length; ++k) {
            valid = (p[i + k] & 0xC0) == 0x80;
            c = (c << 6) | (p[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // Example: E0 80 80 decodes to 0, which is below 0x800, so it is refused as overlong.
        valid = valid && c >= kSmallest[length] && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
        if (!valid) {
            // Only the lead byte is escaped, and decoding resumes at the next byte, which gets its
            // own chance. An escaped byte is at least 0x80, so escapes fall in U+DC80..U+DCFF.
            out += static_cast<char16_t>(0xDC00 + lead);
            ++i;
            continue;
        }
        if (c < 0x10000) {
            out += static_cast<char16_t>(c);
        } else {
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
        i += length;
    }
    return out;
}

std::string ToUtf8Name(std::u16string_view text) {
    return EncodeUtf8(text, [](char16_t c, std::string& out) {
        if (c >= 0xDC80 && c <= 0xDCFF) {
            out += static_cast<char>(c - 0xDC00);  // an escaped byte
        } else {
            AppendUtf8(0xFFFD, out);
        }
    });
}

std::string ToUtf8(std::u16string_view text) {
    return EncodeUtf8(text, [](char16_t, std::string& out) { AppendUtf8(0xFFFD, out); });
}

}  // namespace tarvik
