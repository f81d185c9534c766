// The simulated FV-1 on small programs written as words through the
// instruction table: what the chip was seen to do, and the conventions'
// exact values.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "chip_conventions.h"
#include "fv1_chip.h"
#include "fv1_instruction_set.h"
#include "fv1_registers.h"

namespace tarvik::simulating {
namespace {

namespace set = listing::instruction_set;
namespace conv = convention;

// The largest word, just under 1.0; words are scaled so that 1 << 23 is 1.0 (0.25 is 1 << 21
// below).
constexpr Word kOne = kMaxWord;
// 0.5 in the same scale.
constexpr Word kHalf = 1 << 22;

// A word of the form, its fields given in order (signed values as their
// two's complement).
std::uint32_t Encode(std::string_view mnemonic, std::initializer_list<std::int64_t> values,
                     std::string_view keyword = {}) {
    // Starts from the form's fixed bits and ORs in each value, masked to its field's width and
    // shifted into place, in the order the form lists its fields; masking turns a negative such as
    // -1024 into its two's complement within the field. The keyword picks among forms sharing a
    // mnemonic, as CHO's does.
    const set::Form& form = set::FormOf(mnemonic, keyword);
    std::uint32_t word = form.fixed;
    std::size_t i = 0;
    for (const std::int64_t value : values) {
        const set::Field& field = form.fields[i++];
        word |= (static_cast<std::uint32_t>(value) & set::Ones(field.width)) << field.shift;
    }
    return word;
}

// Fixed-point coefficients as the fields hold them.
constexpr std::int64_t C16(double value) {
    // S1.14 coefficient: 1.0 is 16384, and the cast truncates, so 1.99 gives 32604 (not 32604.16).
    return static_cast<std::int64_t>(value * 16384);
}
constexpr std::int64_t C11(double value) {
    // S1.9 coefficient: 1.0 is 512.
    return static_cast<std::int64_t>(value * 512);
}

// One stereo sample; the defaulted == lets whole frames be compared.
struct Frame {
    Word left = 0;
    Word right = 0;
    bool operator==(const Frame&) const = default;
};

// The words as a program (the rest no-ops), run on the frames.
std::vector<Frame> RunWords(const std::vector<std::uint32_t>& words,
                            const std::vector<Frame>& input, PotSteps pots = {256, 128, 256}) {
    // Each of the kProgramWords words goes in as four bytes, high byte first (b = 0 takes word >>
    // 24); words past those given are filled with SKP 0,0, which does nothing.
    std::array<std::uint8_t, kProgramBytes> bytes{};
    for (std::size_t i = 0; i < kProgramWords; ++i) {
        const std::uint32_t word = i < words.size() ? words[i] : Encode("skp", {0, 0});
        for (std::size_t b = 0; b < 4; ++b)
            bytes[4 * i + b] = static_cast<std::uint8_t>(word >> (24 - 8 * b));
    }
    Fv1Chip chip(Decode(bytes), pots);
    // In and out are interleaved left, right; out is sized to match so the chip fills one output
    // pair per input pair.
    std::vector<Word> in, out(2 * input.size());
    for (const Frame& frame : input) in.insert(in.end(), {frame.left, frame.right});
    chip.Run(in, out);
    std::vector<Frame> frames;
    // Pairs the interleaved output back into frames, left first.
    for (std::size_t i = 0; i < out.size(); i += 2) frames.push_back({out[i], out[i + 1]});
    return frames;
}

// Zeroed frames; the count is the number of samples the program runs for.
std::vector<Frame> Silence(std::size_t frames) {
    return std::vector<Frame>(frames);
}

// Register number by its name, as the instruction fields take it.
std::uint32_t Reg(std::string_view name) {
    return reg::Number(name);
}

TEST(SimulatedChip, AccCarriesIntoTheNextSampleAndSaturatesOncePerInstruction) {
    // ACC + 0.25 each sample, never cleared: 0.25, 0.5, 0.75, then full.
    const auto carried = RunWords(
        {Encode("sof", {C16(1.0), 256}), Encode("wrax", {Reg("DACL"), C16(1.0)})}, Silence(5));
    // 1 << 21 is 0.25: the first sample adds 0.25 to an ACC of 0.
    EXPECT_EQ(carried[0].left, 1 << 21);
    EXPECT_EQ(carried[2].left, 3 << 21);
    // The fifth sample would make 1.25; the result is kOne, as already at the fourth.
    EXPECT_EQ(carried[4].left, kOne);
    // ACC = -1.0, then RDAX of a full-scale register times 1.99: the sum
    // keeps every bit (0.99), where saturating the product first gives 0.
    const auto once =
        RunWords({Encode("clr", {}), Encode("sof", {0, -1024}),
                  Encode("rdax", {Reg("ADCL"), C16(1.99)}), Encode("wrax", {Reg("DACL"), 0})},
                 {{kOne, 0}});
    // SOF 0,-1024 sets ACC to -1.0; adding the full 14-bit-scaled product kOne * 32604 >> 14 gives
    // about 0.99, which is only reachable if the product is not saturated to 1.0 before the sum.
    EXPECT_EQ(once[0].left, static_cast<Word>(kMinWord + ((Wide{kOne} * C16(1.99)) >> 14)));
}

// Skip taken at word 2 jumps over words 3 to 5 to SOF 0,1023 and writes 1023 << 13; not taken, CLR
// writes 0 and SKP 0,3 jumps past the last two words.
TEST(SimulatedChip, SkpCombinesItsConditionsByAndAndKnowsTheFirstSample) {
    // DACL := 0 when the skip is not taken, nearly 1.0 when it is.
    const auto skips = [](std::uint32_t conditions, Word in) {
        return RunWords(
            {Encode("clr", {}), Encode("rdax", {Reg("ADCL"), C16(1.0)}),
             Encode("skp", {conditions, 3}), Encode("clr", {}), Encode("wrax", {Reg("DACL"), 0}),
             Encode("skp", {0, 3}), Encode("sof", {0, 1023}), Encode("wrax", {Reg("DACL"), 0})},
            {{in, 0}, {in, 0}});
    };
    struct Case {
        std::uint32_t conditions;
        Word in;
        Word first, second;  // DACL on the first and the second sample
    };
    // The value DACL holds when the skip was taken: offset 1023 scaled to a word.
    const Word skipped = 1023 << 13;
    // Each case's input is both samples' ADCL, so ACC equals it when SKP tests it; only the RUN
    // case differs between the two samples.
    for (const Case& c : std::initializer_list<Case>{
             {0x00, 5, skipped, skipped},         // no condition: always
             {0x01, -5, skipped, skipped},        // NEG
             {0x01 | 0x04, -5, 0, 0},             // NEG and ZRO: never both
             {0x02 | 0x04, 0, skipped, skipped},  // GEZ and ZRO
             {0x10, 5, 0, skipped},               // RUN: not on the first sample
             {0x1F, 0, 0, 0},                     // all five: never
         }) {
        // Two samples, so the first-sample condition can be seen both ways.
        const auto out = skips(c.conditions, c.in);
        EXPECT_EQ(out[0].left, c.first) << c.conditions;
        EXPECT_EQ(out[1].left, c.second) << c.conditions;
    }
    // A skip past the last word ends the pass: the last two words never run.
    std::vector<std::uint32_t> words(kProgramWords, Encode("skp", {0, 0}));
    words[0] = Encode("sof", {0, 512});
    words[1] = Encode("wrax", {Reg("DACR"), C16(1.0)});
    // From word 64, skipping 63 words passes words 65 to 127 and lands at 128, beyond the program,
    // so the pass ends there; had words 126 and 127 run, DACR would have been 100 << 13.
    words[64] = Encode("skp", {0, 63});
    words[126] = Encode("sof", {0, 100});
    words[127] = Encode("wrax", {Reg("DACR"), 0});
    // 512 << 13 is 0.5, written by word 1 and never overwritten.
    EXPECT_EQ(RunWords(words, Silence(1))[0].right, 512 << 13);
}

TEST(SimulatedChip, SkipsLeavePaccAsItWas) {
    // WRHX adds PACC, the ACC before the instruction before it; the SKPs and
    // NOPs between do not count.
    const auto out = RunWords({Encode("sof", {0, 256}), Encode("sof", {0, 128}),
                               Encode("skp", {0, 0}), Encode("skp", {0x10, 0}),
                               Encode("wrhx", {Reg("REG0"), 0}), Encode("wrax", {Reg("DACL"), 0})},
                              Silence(1));
    // WRHX adds the 0.25 set by the first SOF; had either SKP counted as the instruction before,
    // PACC would be the second SOF's 0.125, giving 128 << 13.
    EXPECT_EQ(out[0].left, 256 << 13);
}

TEST(SimulatedChip, RegistersReadAsTheChipWasSeenToReadThem) {
    struct Case {
        std::string_view what;
        std::vector<std::uint32_t> words;
        Word right;
    };
    // The left input of the single frame each case runs on, so a read of ADCL can be told from 0.
    const Word in = 0x123456;
    for (const Case& c : std::initializer_list<Case>{
             {"DACL reads 0",
              {Encode("sof", {0, 100}), Encode("wrax", {Reg("DACL"), 0}),
               Encode("rdax", {Reg("DACL"), C16(1.0)}), Encode("wrax", {Reg("DACR"), 0})},
              0},
             {"ADDR_PTR reads 0",
              {Encode("sof", {0, 100}), Encode("wrax", {Reg("ADDR_PTR"), 0}),
               Encode("rdax", {Reg("ADDR_PTR"), C16(1.0)}), Encode("wrax", {Reg("DACR"), 0})},
              0},
             {"a write to ADCL is ignored",
              {Encode("sof", {0, 100}), Encode("wrax", {Reg("ADCL"), 0}),
               Encode("rdax", {Reg("ADCL"), C16(1.0)}), Encode("wrax", {Reg("DACR"), 0})},
              in},
             {"0x13 reads ACC",
              {Encode("sof", {0, 100}), Encode("wrax", {0x13, C16(1.0)}),
               Encode("rdax", {0x13, C16(1.0)}), Encode("wrax", {Reg("DACR"), 0})},
              2 * (100 << 13)},
         }) {
        // Each case ends by writing to DACR, which is what is checked; DACL serves only as a
        // register to write and read.
        EXPECT_EQ(RunWords(c.words, {{in, 0}})[0].right, c.right) << c.what;
    }
}

TEST(SimulatedChip, DelayMemoryKeepsFourteenBitWordsAndShiftsEverySample) {
    struct Case {
        Word x, kept;
    };
    // These cases show low bits lost more as the value grows (0xFFFF keeps 0xFFC0, 0x7FFFFF keeps
    // 0x7FE000, 0x10000 stays exact) and negatives mirroring positives, so kMinWord comes out as
    // -0x7FE000, not -0x800000.
    for (const Case& c : std::initializer_list<Case>{{0, 0},
                                                     {63, 0},
                                                     {-63, 0},
                                                     {0xFFFF, 0xFFC0},
                                                     {0x10000, 0x10000},
                                                     {0x12345, 0x12300},
                                                     {0x7FFFFF, 0x7FE000},
                                                     {kMinWord, -0x7FE000},
                                                     {-0x12345, -0x12300}}) {
        EXPECT_EQ(conv::DelayWord(c.x), c.kept) << c.x;
    }
    // Written at 0, read at 3: three samples later.
    const auto out =
        RunWords({Encode("clr", {}), Encode("rdax", {Reg("ADCL"), C16(1.0)}), Encode("wra", {0, 0}),
                  Encode("rda", {3, C11(1.0)}), Encode("wrax", {Reg("DACL"), 0})},
                 {{0x12345, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}});
    // The word written at address 0 is read through address 3 only at the fourth sample, so out[2]
    // is still 0.
    EXPECT_EQ(out[2].left, 0);
    // What comes back is the DelayWord form of 0x12345, not the word written.
    EXPECT_EQ(out[3].left, 0x12300);
    // One sample later address 3 reaches a later write of 0, since the input after the first
    // sample is 0.
    EXPECT_EQ(out[4].left, 0);
}

TEST(SimulatedChip, LogAndExpGiveTheReferenceBits) {
    struct Case {
        bool log;
        Word acc, result;
    };
    // LOG of 0 and of 128 both give kMinWord, and LOG of kMinWord and of kOne both give 0; EXP of
    // 0 gives kOne and EXP of kMinWord gives 128.
    for (const Case& c : std::initializer_list<Case>{{true, 129, -8382722},
                                                     {true, 4096, -5767168},
                                                     {true, 1 << 22, -524288},
                                                     {true, 6989003, -138069},
                                                     {true, 0, kMinWord},
                                                     {true, 128, kMinWord},
                                                     {true, kMinWord, 0},
                                                     {true, kOne, 0},
                                                     {false, -8388607, 128},
                                                     {false, -4194304, 32768},
                                                     {false, -4096, 8343305},
                                                     {false, -1, 8388597},
                                                     {false, 0, kOne},
                                                     {false, kMinWord, 128}}) {
        // One function per row, chosen by log; each result must match to the bit.
        EXPECT_EQ(c.log ? conv::LogValue(c.acc) : conv::ExpValue(c.acc), c.result) << c.acc;
    }
}

TEST(SimulatedChip, PotsAreTakenInNineBits) {
    struct Case {
        double v;
        unsigned step;
    };
    for (const Case& c : std::initializer_list<Case>{
             {0.0, 0}, {0.25, 128}, {0.5, 256}, {0.9, 461}, {0.999, 511}, {1.0, 511}}) {
        EXPECT_EQ(conv::PotStep(c.v), c.step) << c.v;
    }
    const auto out = RunWords({Encode("clr", {}), Encode("rdax", {Reg("POT1"), C16(1.0)}),
                               Encode("wrax", {Reg("DACL"), 0})},
                              Silence(1), {0, 461, 0});
    // A pot step reads as step << 14, so 512 steps would span 1.0 (1 << 23).
    EXPECT_EQ(out[0].left, 461 << 14);
}

TEST(SimulatedChip, LfosStartWhereTheConventionSaysAndMoveAfterEachPass) {
    // WLDS SIN0 at F = 256, amplitude 32767: RDAL gives sin, 0 at the start,
    // then rising; COS gives the cosine, -amplitude at the start.
    const auto sine = RunWords({Encode("skp", {0x10, 1}), Encode("wlds", {0, 256, 32767}),
                                Encode("cho", {0, 0x02}, "rdal"), Encode("wrax", {Reg("DACL"), 0}),
                                Encode("cho", {0, 0x03}, "rdal"), Encode("wrax", {Reg("DACR"), 0})},
                               Silence(3));
    EXPECT_EQ(sine[0].left, 0);
    // COS starts at minus the amplitude: kMinWord times 32767 << 8, scaled back by 23 bits.
    EXPECT_EQ(sine[0].right, static_cast<Word>((Wide{kMinWord} * (32767 << 8)) >> 23));
    // The sine reads 0 at the first sample and only then moves, rising over the next two.
    EXPECT_GT(sine[1].left, 0);
    EXPECT_GT(sine[2].left, sine[1].left);
    // A ramp read by RDAL spans 0 … 0.5 and steps down by F/16 a sample.
    const auto ramp = RunWords({Encode("skp", {0x10, 1}), Encode("wldr", {0, 16384, 0}),
                                Encode("cho", {2, 0x02}, "rdal"), Encode("wrax", {Reg("DACL"), 0})},
                               Silence(3));
    EXPECT_EQ(ramp[0].left, 0);
    // From 0 the ramp steps down by 1024 and wraps below 0x400000: 0x400000 - 1024 is 0x3FFFFF -
    // 1023.
    EXPECT_EQ(ramp[1].left, 0x3FFFFF - 1023);
    // A second step of 1024 below that.
    EXPECT_EQ(ramp[2].left, 0x3FFFFF - 2047);
}

TEST(SimulatedChip, ChoCornersFollowTheConvention) {
    struct Case {
        std::string_view what;
        conv::Tap tap, expected;
    };
    // 0x3FFFFF >> 10 is 4095, so offsets within the window run 0 to 4095.
    const Word window = 0x3FFFFF;  // 4096 samples
    // 0x1801 splits at bit 10 into offset 6 and fraction 1, giving coefficient 1 << 13; COMPA
    // gives offset -7 with the same fraction, COMPC gives kOne minus it, RPTR2 at 0 gives
    // 0x1FFFFF, offset 2047 and fraction 0x3FF << 13; NA at window / 8 + 16 gives (0x8000F << 3) -
    // 0x400000 = 120.
    for (const Case& c : std::initializer_list<Case>{
             {"sine", conv::SineTap(0x1801, 0), {6, 1 << 13}},
             {"sine, fraction before COMPA", conv::SineTap(0x1801, conv::kCompa), {-7, 1 << 13}},
             {"sine COMPC", conv::SineTap(0x1801, conv::kCompc), {6, kOne - (1 << 13)}},
             {"ramp", conv::RampTap(0x1801, 0, 0), {6, 1 << 13}},
             {"ramp RPTR2 adds half a window",
              conv::RampTap(0, 0, conv::kRptr2),
              {(window >> 1) >> 10, (0x3FF << 13)}},
             {"ramp COMPA",
              conv::RampTap(0x1801, 0, conv::kCompa),
              {(window - 0x1801) >> 10, 1 << 13}},
             {"NA at the window's end", conv::RampTap(0, 0, conv::kNa), {0, 0}},
             {"NA in the middle", conv::RampTap(window / 2, 0, conv::kNa), {0, kOne}},
             {"NA on its ramp",
              conv::RampTap(window / 8 + 16, 0, conv::kNa),
              {0, ((window / 8 + 16) << 3) - kHalf}},
             {"NA COMPC", conv::RampTap(0, 0, conv::kNa | conv::kCompc), {0, kOne}},
         }) {
        // Offset and coefficient are checked apart, so a failure names which one was wrong.
        EXPECT_EQ(c.tap.offset, c.expected.offset) << c.what;
        EXPECT_EQ(c.tap.coefficient, c.expected.coefficient) << c.what;
    }
}

}  // namespace
}  // namespace tarvik::simulating
