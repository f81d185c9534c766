// The FV-1's numbers: 24-bit two's-complement words read as S.23, kept
// sign-extended in 32 bits and computed in 64. What every instruction shares.
#pragma once

#include <algorithm>
#include <cstdint>

namespace tarvik::simulating {

// A register, ACC, a delay word, an ADC or DAC word: -2^23 … 2^23 - 1.
using Word = std::int32_t;
using Wide = std::int64_t;

constexpr Word kMaxWord = (1 << 23) - 1;
constexpr Word kMinWord = -(1 << 23);

// Saturation, once per instruction, on its final ACC. As branches, which
// are seldom taken: the next instruction need not wait for a selection.
constexpr Word Saturate(Wide value) {
    if (value > kMaxWord) [[unlikely]]
        return kMaxWord;
    if (value < kMinWord) [[unlikely]]
        return kMinWord;
    return static_cast<Word>(value);
}

// The low 24 bits of value, read as two's complement.
constexpr Word SignExtend24(Wide value) {
    const auto low = static_cast<std::uint32_t>(value) & 0xFFFFFFu;
    return static_cast<Word>(low ^ 0x800000u) - 0x800000;
}

}  // namespace tarvik::simulating
