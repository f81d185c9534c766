// Small numbers as the texts spell them: "eight" and "ninth" in English, the
// digits in Japanese (where the text around them adds つ or つ目).
#pragma once

#include <cstddef>
#include <string>

#include "language.h"

namespace tarvik {

// "eight"; digits beyond twelve.
std::u16string CountWord(std::size_t number, Language language);
// "ninth"; digits and "th" beyond twelve.
std::u16string OrdinalWord(std::size_t number, Language language);

}  // namespace tarvik
