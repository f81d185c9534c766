// Finding one UTF-16 code unit in text, four units at a time: the line reader
// and the header rewriter look at every character of their input this way.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace tarvik {

// The position of the first unit at or after from, or npos.
inline std::size_t FindUnit(std::u16string_view text, char16_t unit, std::size_t from = 0) {
    const char16_t* const data = text.data();
    const std::size_t size = text.size();
    std::size_t i = from;
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t kOnes = 0x0001000100010001;
        constexpr std::uint64_t kHighs = 0x8000800080008000;
        const std::uint64_t pattern = kOnes * unit;
        for (; i + 4 <= size; i += 4) {
            std::uint64_t block;
            std::memcpy(&block, data + i, sizeof block);
            const std::uint64_t x = block ^ pattern;  // a zero lane where the unit is
            const std::uint64_t zeros = (x - kOnes) & ~x & kHighs;
            if (zeros != 0) return i + static_cast<std::size_t>(std::countr_zero(zeros)) / 16;
        }
    }
    for (; i < size; ++i) {
        if (data[i] == unit) return i;
    }
    return std::u16string_view::npos;
}

}  // namespace tarvik
