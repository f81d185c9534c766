// Every rule of the simulated FV-1 that neither Spin's documents nor a real
// chip settle, in one place. Each is the rule the independent reference
// emulator follows; a capture from a real chip that shows otherwise changes
// the function here and nothing else.
//
// What the chip was seen to do (and so is no convention) stands in
// fv1_chip.cpp: ACC carried across samples, SKP by AND, SKP leaving PACC,
// saturation once per instruction, the 14-bit delay word's layout, what the
// odd registers read.
//
// Not modelled at all: the ~18 ms mute of the DACs and their one-sample lag
// after a program change, and the pots' filtering and hysteresis.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "fv1_arithmetic.h"
#include "fv1_instruction_set.h"

namespace tarvik::simulating::convention {

namespace set = listing::instruction_set;

// --- Words that do nothing -------------------------------------------------

// Undefined opcodes (0x15-0x1F), WLDS/WLDR with bit 31 set and CHO of type 1
// leave ACC alone; like every instruction but SKP they still move PACC.
constexpr bool DoesNothing(std::uint32_t word) {
    const std::uint32_t opcode = word & set::kOpcodeMask;
    if (opcode > set::OpcodeOf("cho")) return true;
    if (opcode == set::OpcodeOf("wlds")) return (word >> 31) != 0;
    if (opcode == set::OpcodeOf("cho")) return set::ValueOf(set::kTopBits, word) == 1;
    return false;
}

// --- Pots ------------------------------------------------------------------

// A knob at v (0 … 1) through the pot's 9-bit converter: k = min(511,
// round(512 v)), and the register holds k/512. Spin's filtering of the pots
// ("about 100 ms") is not modelled.
constexpr unsigned kPotSteps = 512;
inline unsigned PotStep(double v) {
    const double step = std::round(std::clamp(v, 0.0, 1.0) * kPotSteps);
    return std::min(kPotSteps - 1, static_cast<unsigned>(step));
}
constexpr Word PotWord(unsigned step) {
    return static_cast<Word>(step << 14);
}

// --- The delay memory ------------------------------------------------------

// The base pointer starts at 0 and steps down by one after every pass.
constexpr unsigned kDelayWords = 32768;
constexpr unsigned kDelayMask = kDelayWords - 1;
constexpr unsigned kDelayStart = 0;

// The 14-bit word the delay memory keeps of x: a sign, a step from 2^6 to
// 2^13 and 10 bits of magnitude, cut toward zero; -1.0 is kept as
// -(2^23 - 2^13).
constexpr Word DelayWord(Word x) {
    const Wide wide = x;
    const auto magnitude =
        static_cast<std::uint32_t>(std::min<Wide>(x < 0 ? -wide : wide, kMaxWord));
    const auto length = static_cast<int>(std::bit_width(magnitude));
    const int step = std::max(6, length - 10);
    const auto kept = static_cast<Word>(magnitude & ~((1u << step) - 1));
    return x < 0 ? -kept : kept;
}

// --- LOG and EXP -----------------------------------------------------------

// log2 and exp2 in double precision, rounded to the nearest integer (no input
// comes near a tie): LOG's S4.19 value of |ACC| and EXP's 2^(16 ACC) in S.23,
// before their coefficient and offset. Single precision gives other bits.
Word LogValue(Word acc);
Word ExpValue(Word acc);

// --- The LFOs --------------------------------------------------------------

// A sine LFO starts at sin = 0, cos = -1.0; WLDS does not restart it.
struct Sine {
    Word sin = 0;
    Word cos = kMinWord;
};

// After each pass, from its rate register: cos first, then sin from the new
// cos. From WLDS, the phase moves F/2^17 radians a sample.
constexpr void StepSine(Sine& sine, Word rate) {
    const Wide k = rate >> 8;
    if (k == 0) return;  // the same as the steps below at k = 0
    sine.cos = Saturate(sine.cos + ((Wide{sine.sin} * k) >> 23));
    sine.sin = Saturate(sine.sin - ((Wide{sine.cos} * k) >> 23));
}

// A ramp's phase runs from 0 to 2^22 - 1 and starts at 0; WLDR does not
// reset it. Its window comes from bits 22:21 of its range register: 4096,
// 2048, 1024 or 512 samples.
struct RampWindow {
    unsigned amplitude;  // 0 … 3
    Word mask;           // 0x3FFFFF >> amplitude
};
constexpr RampWindow WindowOf(Word range) {
    const auto amplitude = static_cast<unsigned>(range >> 21) & 3u;
    return {amplitude, static_cast<Word>(0x3FFFFF >> amplitude)};
}

// After each pass: down by floor(F/16), F the rate WLDR gave.
constexpr Word StepRamp(Word phase, Word rate, Word range) {
    return (phase - ((rate >> 8) >> 4)) & WindowOf(range).mask;
}

// --- CHO's corners ---------------------------------------------------------

constexpr std::uint32_t kCos = *set::Lookup(set::kChoFlagNames, "COS");
constexpr std::uint32_t kCompc = *set::Lookup(set::kChoFlagNames, "COMPC");
constexpr std::uint32_t kCompa = *set::Lookup(set::kChoFlagNames, "COMPA");
constexpr std::uint32_t kRptr2 = *set::Lookup(set::kChoFlagNames, "RPTR2");
constexpr std::uint32_t kNa = *set::Lookup(set::kChoFlagNames, "NA");

// What CHO RDA and CHO SOF take from an LFO: the offset into the delay
// memory and the interpolation (or crossfade) coefficient in S.23. REG has
// no effect: the LFOs do not move during a pass.
struct Tap {
    Word offset;
    Word coefficient;
};

// A sine LFO's value v = (s * range) >> 23: the fraction is taken before
// COMPA negates v.
constexpr Tap SineTap(Word v, std::uint32_t flags) {
    Word k = (v & 0x3FF) << 13;
    if (flags & kCompc) k = kMaxWord - k;
    if (flags & kCompa) v = -v;
    return {v >> 10, k};
}

// A ramp's phase: RPTR2 reads half a window on; NA is a trapezoid, zero near
// both ends of the window, ramps of slope 4 and 1.0 over the middle.
constexpr Tap RampTap(Word phase, Word range, std::uint32_t flags) {
    const RampWindow window = WindowOf(range);
    if (flags & kNa) {
        const Wide t = std::min(phase, window.mask - phase);
        Word k = static_cast<Word>(
            std::clamp<Wide>((t << (3 + window.amplitude)) - (1 << 22), 0, kMaxWord));
        if (flags & kCompc) k = kMaxWord - k;
        return {0, k};
    }
    Word v = phase;
    if (flags & kRptr2) v = (v + (window.mask >> 1)) & window.mask;
    Word k = (v & 0x3FF) << 13;
    if (flags & kCompa) v = window.mask - v;
    if (flags & kCompc) k = kMaxWord - k;
    return {v >> 10, k};
}

}  // namespace tarvik::simulating::convention
