// Finding a code unit four at a time must agree with looking at each one.
#include <gtest/gtest.h>

#include <string>

#include "find_unit.h"

namespace tarvik {
namespace {

TEST(FindUnit, AgreesWithASimpleSearch) {
    // Neighbours of the unit and lanes that differ only in one byte or bit
    // are where a word-at-a-time search goes wrong.
    const char16_t unit = u'\n';
    const char16_t others[] = {0x0000, 0x0009, 0x000B, 0x0A00, 0x0A0A, 0x800A, 0xFFFF, 0x8000};
    for (std::size_t size = 0; size <= 13; ++size) {
        for (std::size_t at = 0; at <= size; ++at) {
            for (const char16_t other : others) {
                std::u16string text(size, other);
                if (at < size) text[at] = unit;
                if (at + 2 < size) text[at + 2] = unit;  // a later match must not win
                for (std::size_t from = 0; from <= size; ++from) {
                    EXPECT_EQ(FindUnit(text, unit, from), text.find(unit, from))
                        << "size " << size << ", at " << at << ", from " << from << ", other "
                        << static_cast<unsigned>(other);
                }
            }
        }
    }
}

}  // namespace
}  // namespace tarvik
