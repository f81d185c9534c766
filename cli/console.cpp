/*
 * Decides the user's language and writes console text. Japanese is chosen only when the locale or
 * interface language asks for it and the encoder can write a Japanese sample without turning any
 * of it into '?'. Put sends runs of ordinary text through the encoder and writes the escaped-byte
 * surrogates as the raw bytes they stand for.
 */
#include "console.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "text.h"

#ifdef _WIN32
#include <windows.h>
#else
#include "narrow_encoder_posix.h"
#endif

namespace tarvik::cli {

namespace {

bool UserAsksForJapanese() {
#ifdef _WIN32
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE;
#else
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // The first variable that is set and non-empty decides, so LC_ALL=C with LANG=ja_JP gives
        // English.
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
    // '?' marks characters the encoder could not convert; the sample itself contains none.
    return bytes.find('?') == std::string::npos;
}

}  // namespace

void StdioConsole::Out(std::u16string_view text) {
    Put(text, false);
}

void StdioConsole::Error(std::u16string_view text) {
    Put(text, true);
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
    // bytes_ is a member, so its buffer is reused from one call to the next.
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
    // Flushing each write keeps stdout and stderr lines in the order they were produced.
    std::fflush(stream);
}

Language UserLanguage(NarrowEncoder& encoder) {
    return UserAsksForJapanese() && CanWriteJapanese(encoder) ? Language::Japanese
                                                              : Language::English;
}

}  // namespace tarvik::cli
