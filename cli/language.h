// The languages tarvik-cli speaks.
#pragma once

#include <string_view>

namespace tarvik::cli {

enum class Language { English, Japanese };

// A text in both languages.
struct Wording {
    std::u16string_view english;
    std::u16string_view japanese;

    constexpr std::u16string_view In(Language language) const {
        return language == Language::Japanese ? japanese : english;
    }
};

}  // namespace tarvik::cli
