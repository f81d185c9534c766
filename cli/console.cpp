#include "console.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "text.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace tarvik::cli {

namespace {

bool UserAsksForJapanese() {
#ifdef _WIN32
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE;
#else
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return std::string_view(value).starts_with("ja");
    }
    return false;
#endif
}

// Whether the encoding writes Japanese text without turning it into "?".
bool CanWriteJapanese(NarrowEncoder& encoder) {
    constexpr std::u16string_view kSample = u"ファイルの読み込みに失敗しました。警告（全件）";
    std::string bytes;
    encoder.Encode(kSample, bytes);
    return bytes.find('?') == std::string::npos;
}

}  // namespace

void StdioConsole::Out(std::u16string_view text) {
    Put(text, false);
}

void StdioConsole::Error(std::u16string_view text) {
    Put(text, true);
}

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
        const bool pair = IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]);
        if (pair) {
            shown.append(text.substr(i++, 2));
        } else if (IsEscapedByte(c)) {
            hex(shown, static_cast<unsigned char>(EscapedByteValue(c)), 2);
        } else if (IsSurrogate(c)) {
            hex(shown, c, 4);
        } else if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
            constexpr std::u16string_view kNamed = u"abtnvfr";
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

std::u16string ShownName(std::u16string_view path) {
#ifdef _WIN32
    return Escaped(path);
#else
    return Escaped(FromLocaleText(ToUtf8Name(path)));
#endif
}

void StdioConsole::Put(std::u16string_view text, bool error) {
    std::FILE* const stream = error ? stderr : stdout;
    bytes_.clear();
    while (!text.empty()) {
        std::size_t run = 0;
        while (run < text.size() && !IsEscapedByte(text[run])) ++run;
        encoder_.Append(text.substr(0, run), bytes_);
        for (; run < text.size() && IsEscapedByte(text[run]); ++run) {
            bytes_ += EscapedByteValue(text[run]);
        }
        text.remove_prefix(run);
    }
    std::fwrite(bytes_.data(), 1, bytes_.size(), stream);
    std::fflush(stream);
}

Language UserLanguage(NarrowEncoder& encoder) {
    return UserAsksForJapanese() && CanWriteJapanese(encoder) ? Language::Japanese
                                                              : Language::English;
}

}  // namespace tarvik::cli
