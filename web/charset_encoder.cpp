#include "charset_encoder.h"

#include <cstdint>
#include <vector>

#include "charset_tables.h"
#include "text.h"

namespace tarvik::web {

namespace {

// Characters without a mapping, and every surrogate: a pair is one character
// beyond the tables, a lone one is no character at all.
constexpr std::uint16_t kUnmapped = 0xFFFF;

class TableEncoder final : public NarrowEncoder {
public:
    explicit TableEncoder(const CharsetRuns& runs) : codes_(0x10000, kUnmapped) {
        const std::uint16_t* number = runs.numbers;
        const std::uint16_t* const end = runs.numbers + runs.size;
        while (number != end) {
            const std::uint16_t first = number[0];
            const std::uint16_t length = number[1];
            number += 2;
            for (std::uint16_t i = 0; i < length; ++i) {
                codes_[number[i]] = static_cast<std::uint16_t>(first + i);
            }
            number += length;
        }
    }

    // Written through a pointer into room for the most a text can take
    // (two bytes a unit), then cut to what it took: a header's lines are
    // many and short.
    void Append(std::u16string_view text, std::string& out) override {
        const std::size_t start = out.size();
        out.resize(start + 2 * text.size());
        char* to = out.data() + start;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char16_t unit = text[i];
            const std::uint16_t code = codes_[unit];
            if (code == kUnmapped) {
                if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
                    ++i;
                }
                *to++ = '?';
            } else if (code > 0xFF) {
                *to++ = static_cast<char>(code >> 8);
                *to++ = static_cast<char>(code & 0xFF);
            } else {
                *to++ = static_cast<char>(code);
            }
        }
        out.resize(static_cast<std::size_t>(to - out.data()));
    }

private:
    std::vector<std::uint16_t> codes_;  // by UTF-16 unit
};

class Utf8Encoder final : public NarrowEncoder {
public:
    void Append(std::u16string_view text, std::string& out) override {
        for (std::size_t i = 0; i < text.size(); ++i) {
            char32_t c = text[i];
            if (IsSurrogate(c)) {
                if (!IsHighSurrogate(c) || i + 1 == text.size() || !IsLowSurrogate(text[i + 1])) {
                    out += '?';
                    continue;
                }
                c = CombineSurrogates(text[i], text[i + 1]);
                ++i;
            }
            AppendUtf8(c, out);
        }
    }
};

}  // namespace

std::optional<Charset> CharsetNamed(std::string_view name) {
    if (name == "932") return Charset::Cp932;
    if (name == "1252") return Charset::Cp1252;
    if (name == "utf-8") return Charset::Utf8;
    return std::nullopt;
}

std::unique_ptr<NarrowEncoder> MakeCharsetEncoder(Charset charset) {
    switch (charset) {
        case Charset::Cp932:
            return std::make_unique<TableEncoder>(kCp932Table);
        case Charset::Cp1252:
            return std::make_unique<TableEncoder>(kCp1252Table);
        case Charset::Utf8:
            break;
    }
    return std::make_unique<Utf8Encoder>();
}

}  // namespace tarvik::web
