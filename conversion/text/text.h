// The core's text is UTF-16 (std::u16string). This is the one place that
// knows how UTF-16 pairs surrogates, how UTF-8 is decoded and encoded, and how
// the core's text meets the system's own strings.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarvik {

constexpr char16_t kReplacementCharacter = 0xFFFD;

constexpr bool IsHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}
constexpr bool IsSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}
constexpr char32_t CombineSurrogates(char16_t high, char16_t low) {
    return 0x10000 + ((char32_t{high} - 0xD800) << 10) + (char32_t{low} - 0xDC00);
}

// Appends a code point as one unit, or as a surrogate pair above U+FFFF.
void AppendUtf16(char32_t codePoint, std::u16string& out);

// Appends a code point (not a surrogate) as its UTF-8 sequence.
void AppendUtf8(char32_t codePoint, std::string& out);

// How many units of text make up the character that ends at text.size():
// two for a complete surrogate pair, one otherwise (0 for empty text).
std::size_t LastCharacterLength(std::u16string_view text);

// One step of UTF-8 decoding: the character at the start of the bytes.
struct Utf8Step {
    enum class Kind {
        Character,   // a well-formed sequence of `length` bytes
        Ill,         // `length` bytes, the maximal prefix of a sequence, are no character
        Incomplete,  // the bytes end inside a sequence that may yet be well-formed
    };
    Kind kind;
    std::size_t length;
    char32_t codePoint = 0;  // for Character
};

// Decodes the sequence at the start of bytes (size > 0). Overlong forms,
// surrogates and values beyond U+10FFFF are ill-formed; the length of an
// ill-formed sequence is that of its maximal subpart, at least one byte.
Utf8Step DecodeUtf8(const unsigned char* bytes, std::size_t size);

// A byte that is no character of its text, standing as one of the lone
// surrogates U+DC80..U+DCFF so that it can be written back as it came; bytes
// below 0x80 stand for themselves.
constexpr char16_t EscapedByte(unsigned char byte) {
    return static_cast<char16_t>(byte < 0x80 ? byte : 0xDC00 + byte);
}
constexpr bool IsEscapedByte(char16_t unit) {
    return unit >= 0xDC80 && unit <= 0xDCFF;
}
constexpr char EscapedByteValue(char16_t unit) {
    return static_cast<char>(unit - 0xDC00);
}

// File names and system texts as bytes. POSIX file names are bytes, normally
// UTF-8: bytes that are not UTF-8 map to the lone surrogates U+DC80..U+DCFF
// and back, so every name survives the trip.
std::u16string FromUtf8Name(std::string_view bytes);
std::string ToUtf8Name(std::u16string_view text);

}  // namespace tarvik
