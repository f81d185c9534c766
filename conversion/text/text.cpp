/*
 * Converts between UTF-8 bytes and the core's UTF-16 text. DecodeUtf8 reads one sequence at a time
 * against the ranges LeadOf gives. FromUtf8Name turns each well-formed sequence into units and
 * escapes every byte of any other. ToUtf8Name writes escaped units back as their bytes, so a name
 * of any bytes comes back unchanged.
 */
#include "text.h"

namespace tarvik {

namespace {

// The length of the sequence a lead byte starts and the range its second byte
// must lie in; length 0 when the byte starts no sequence.
struct Utf8Lead {
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
};

// Lead bytes 0x80..0xC1 and 0xF5..0xFF start nothing. The narrowed second-byte ranges reject
// overlong forms, surrogates and values past U+10FFFF: E0 80 80 fails because 0x80 is below 0xA0.
Utf8Lead LeadOf(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return {2};
    if (lead == 0xE0) return {3, 0xA0};        // no overlong forms
    if (lead == 0xED) return {3, 0x80, 0x9F};  // no surrogates
    if (lead >= 0xE1 && lead <= 0xEF) return {3};
    if (lead == 0xF0) return {4, 0x90};        // no overlong forms
    if (lead == 0xF4) return {4, 0x80, 0x8F};  // nothing above U+10FFFF
    if (lead >= 0xF1 && lead <= 0xF3) return {4};
    return {};
}

}  // namespace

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

void AppendUtf16(char32_t codePoint, std::u16string& out) {
    if (codePoint < 0x10000) {
        out += static_cast<char16_t>(codePoint);
    } else {
        // U+1F600 leaves 0xF600, giving 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
        codePoint -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (codePoint >> 10));
        out += static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
    }
}

std::size_t LastCharacterLength(std::u16string_view text) {
    if (text.empty()) return 0;
    const std::size_t size = text.size();
    return size >= 2 && IsLowSurrogate(text[size - 1]) && IsHighSurrogate(text[size - 2]) ? 2 : 1;
}

Utf8Step DecodeUtf8(const unsigned char* bytes, std::size_t size) {
    const unsigned char lead = bytes[0];
    if (lead < 0x80) return {Utf8Step::Kind::Character, 1, lead};
    Utf8Lead expected = LeadOf(lead);
    if (expected.length == 0) return {Utf8Step::Kind::Ill, 1};
    // Count the bytes that continue the sequence correctly.
    std::size_t valid = 1;
    // Only the second byte gets the narrowed range, because the loop resets it to 0x80..0xBF after
    // the first continuation byte.
    while (valid < expected.length && valid < size) {
        const unsigned char next = bytes[valid];
        if (next < expected.low || next > expected.high) break;
        expected.low = 0x80;
        expected.high = 0xBF;
        ++valid;
    }
    if (valid == expected.length) {
        // The lead keeps its low 7 - length bits: for E2 82 AC, 0xFF >> 4 leaves 0x02, then 0x82,
        // then 0x20AC.
        char32_t c = lead & (0xFFu >> (expected.length + 1));
        for (std::size_t k = 1; k < expected.length; ++k) c = (c << 6) | (bytes[k] & 0x3Fu);
        return {Utf8Step::Kind::Character, valid, c};
    }
    // E2 82 with size 2 is Incomplete; E2 41 is Ill with length 1, so 0x41 is decoded next.
    return {valid == size ? Utf8Step::Kind::Incomplete : Utf8Step::Kind::Ill, valid};
}

std::u16string FromUtf8Name(std::string_view bytes) {
    std::u16string out;
    // No character takes more units than bytes, and an escaped byte takes one unit, so this
    // reserve always suffices.
    out.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t i = 0; i < bytes.size();) {
        const Utf8Step step = DecodeUtf8(p + i, bytes.size() - i);
        if (step.kind == Utf8Step::Kind::Character) {
            AppendUtf16(step.codePoint, out);
        } else {
            // Incomplete is escaped like Ill because the whole name is at hand; every byte here is
            // 0x80 or above, so each lands in U+DC80..U+DCFF.
            for (std::size_t k = 0; k < step.length; ++k) {
                out += EscapedByte(p[i + k]);
            }
        }
        i += step.length;
    }
    return out;
}

std::string ToUtf8Name(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // Pairs are tested before escaped bytes, and escaped bytes before other lone surrogates,
        // which alone become U+FFFD.
        if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            AppendUtf8(CombineSurrogates(c, text[i + 1]), out);
            ++i;
        } else if (IsEscapedByte(c)) {
            out += EscapedByteValue(c);
        } else if (IsSurrogate(c)) {
            AppendUtf8(kReplacementCharacter, out);
        } else {
            AppendUtf8(c, out);
        }
    }
    return out;
}

}  // namespace tarvik
