/*
 * Spells counts and ordinals up to twelve in English from two fixed tables; Japanese, and any
 * larger number, gets decimal digits instead.
 */
#include "number_words.h"

#include <array>
#include <string_view>

#include "message_format.h"

namespace tarvik {

namespace {

constexpr std::array<std::u16string_view, 13> kCounts{
    u"zero",  u"one",   u"two",  u"three", u"four",   u"five",  u"six",
    u"seven", u"eight", u"nine", u"ten",   u"eleven", u"twelve"};
constexpr std::array<std::u16string_view, 13> kOrdinals{
    u"zeroth",  u"first",  u"second", u"third", u"fourth",   u"fifth",  u"sixth",
    u"seventh", u"eighth", u"ninth",  u"tenth", u"eleventh", u"twelfth"};

}  // namespace

std::u16string CountWord(std::size_t number, Language language) {
    // The tables have thirteen entries, zero to twelve, so 12 is the last one spelled and 13 gives
    // "13".
    if (language == Language::Japanese || number >= kCounts.size()) return Decimal(number);
    return std::u16string(kCounts[number]);
}

std::u16string OrdinalWord(std::size_t number, Language language) {
    if (language == Language::Japanese) return Decimal(number);
    // Past the table, digits with "th": 13 gives "13th".
    if (number >= kOrdinals.size()) return Decimal(number) + u"th";
    return std::u16string(kOrdinals[number]);
}

}  // namespace tarvik
