// The languages tarvik speaks, and a text in both.
#pragma once

#include <cstddef>
#include <string_view>

namespace tarvik {

enum class Language { English, Japanese };

// Who shows a text, where the words differ: tarvik-cli names its options,
// the page its controls.
enum class FrontEnd { CommandLine, Page };

// How many arguments a text takes: one more than the highest N of its "{N",
// "{N|...}" or "{N:...}" fields ("{{" stands for "{").
constexpr std::size_t Arity(std::u16string_view pattern) {
    std::size_t arity = 0;
    for (std::size_t i = 0; i + 1 < pattern.size(); ++i) {
        if (pattern[i] != u'{') continue;
        if (pattern[i + 1] == u'{') {
            ++i;
            continue;
        }
        const std::size_t index = static_cast<std::size_t>(pattern[i + 1] - u'0');
        if (index + 1 > arity) arity = index + 1;
    }
    return arity;
}

// A text in both languages. Both are checked where the table is compiled: an
// empty text, or texts whose fields disagree, do not compile.
struct Wording {
    std::u16string_view english;
    std::u16string_view japanese;
    std::size_t arity = 0;

    constexpr Wording() = default;
    consteval Wording(std::u16string_view inEnglish, std::u16string_view inJapanese)
        : english(inEnglish), japanese(inJapanese), arity(Arity(inEnglish)) {
        if (english.empty() || japanese.empty()) throw "a text lacks one of its languages";
        if (Arity(japanese) != arity) throw "the two languages take different arguments";
    }

    constexpr std::u16string_view In(Language language) const {
        return language == Language::Japanese ? japanese : english;
    }
};

}  // namespace tarvik
