/*
 * Runs a decoded FV-1 program one frame at a time. Run() loads the clamped ADC words and the pot
 * words into the register file, Pass() walks the Step list from the first step to End, and the DAC
 * registers are read back as output. Pass() works on local copies of ACC, PACC and LR and writes
 * them back at the end, so they carry from frame to frame along with the registers, the delay
 * memory, its base pointer and the LFO states. Every executed step but a skip and End sets PACC to
 * the ACC that step began with. The delay pointer and the LFOs move only after the whole pass.
 */
#include "fv1_chip.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "fv1_instruction_set.h"
#include "fv1_registers.h"

namespace tarvik::simulating {

namespace {

namespace set = listing::instruction_set;
namespace conv = convention;

// The condition bits as SKP encodes them, so a step's condition field can be tested against
// Conditions() by mask.
constexpr std::uint32_t kNeg = *set::Lookup(set::kConditionNames, "NEG");
constexpr std::uint32_t kGez = *set::Lookup(set::kConditionNames, "GEZ");
constexpr std::uint32_t kZro = *set::Lookup(set::kConditionNames, "ZRO");
constexpr std::uint32_t kZrc = *set::Lookup(set::kConditionNames, "ZRC");
constexpr std::uint32_t kRun = *set::Lookup(set::kConditionNames, "RUN");

// SKP's conditions that hold now. A skip is taken when every condition it
// names holds: the chip combines them by AND.
std::uint32_t Conditions(Word acc, Word pacc, bool running) {
    // Exactly one of NEG and GEZ holds, so a skip naming both is never taken.
    std::uint32_t holding = acc < 0 ? kNeg : kGez;
    if (acc == 0) holding |= kZro;
    // ZRC holds when ACC and PACC differ in sign, zero counting as non-negative: ACC -5 after PACC
    // 3 gives NEG|ZRC.
    if ((acc < 0) != (pacc < 0)) holding |= kZrc;
    // running is false only in the first pass after construction, so a skip on RUN is taken from
    // the second frame on.
    if (running) holding |= kRun;
    return holding;
}

}  // namespace

Fv1Chip::Fv1Chip(Program program, PotSteps pots)
    : program_(std::move(program)), memory_(conv::kDelayWords, 0) {
    SetPots(pots);
}

void Fv1Chip::SetPots(PotSteps pots) {
    for (std::size_t i = 0; i < pots.size(); ++i) {
        // Steps above 511 are held at 511; step 256 becomes 256 << 14 = 2^22, which is 0.5 in
        // S.23.
        pots_[i] = conv::PotWord(std::min(pots[i], conv::kPotSteps - 1));
    }
}

void Fv1Chip::Run(std::span<const Word> input, std::span<Word> output) {
    // One pass per whole (left, right) pair that fits in both spans; a trailing odd word and
    // frames beyond the shorter span are left alone.
    for (std::size_t i = 0; i + 1 < input.size() && i + 1 < output.size(); i += 2) {
        // Out-of-range words are clamped, not wrapped, so a pass never sees an ADC word outside 24
        // bits.
        registers_[reg::kAdcl] = std::clamp(input[i], kMinWord, kMaxWord);
        registers_[reg::kAdcr] = std::clamp(input[i + 1], kMinWord, kMaxWord);
        // Pot registers are reloaded every frame, so a program's own write to one lasts only until
        // the end of its pass.
        for (std::size_t pot = 0; pot < pots_.size(); ++pot)
            registers_[reg::kPot[pot]] = pots_[pot];
        Pass();
        output[i] = registers_[reg::kDacl];
        output[i + 1] = registers_[reg::kDacr];
    }
}

// GCC and Clang go from each step straight to the next one's code (labels
// as values), which branch prediction follows far better than one switch;
// other compilers, and WebAssembly, which has no such jumps, take the switch.
#ifndef TARVIK_THREADED
#if defined(__GNUC__) && !defined(__EMSCRIPTEN__)
#define TARVIK_THREADED 1
#else
#define TARVIK_THREADED 0
#endif
#endif

// Every step of the program in order, with skips; then the delay pointer
// and the LFOs move. ACC, PACC and LR carry into the next pass.
void Fv1Chip::Pass() {
    Word* const regs = registers_.data();
    Word* const memory = memory_.data();
    const unsigned base = base_;
    // Addresses are relative to base_, which drops by one each pass: a word written at address 100
    // is read at address 101 in the next pass. The sum wraps modulo kDelayWords through the mask,
    // negative addresses included.
    const auto delay = [memory, base](Wide address) -> Word& {
        return memory[(base + static_cast<unsigned>(address)) & conv::kDelayMask];
    };
    Word a = acc_;
    Word pacc = pacc_;
    Word lr = lr_;
    const Step* const steps = program_.steps.data();
    std::size_t i = 0;
    const Step* step = steps;
    // next is each step's new ACC; it starts as a, so a step that sets nothing keeps ACC while
    // PACC still moves.
    Word next = a;
#if TARVIK_THREADED
    // Indexed by the numeric value of step->op, so the n-th label TARVIK_FV1_OPS produces has to
    // belong to the Op whose value is n.
    static void* const kCode[] = {
#define TARVIK_FV1_OP(name) &&step_##name,
        TARVIK_FV1_OPS(TARVIK_FV1_OP)
#undef TARVIK_FV1_OP
    };
#define TARVIK_STEP(name) step_##name:
#define TARVIK_DISPATCH \
    step = &steps[i];   \
    next = a;           \
    goto* kCode[static_cast<std::size_t>(step->op)]
#define TARVIK_NEXT goto moved
#define TARVIK_SKIPPED goto skipped
    // The first jump; control leaves the block below only through moved, skipped or done.
    TARVIK_DISPATCH;
    {
#else
#define TARVIK_STEP(name) case Op::name:
#define TARVIK_NEXT break
#define TARVIK_SKIPPED continue
    // No bound on i is needed: Decode() ends every program with End and clamps skip targets to
    // End's index.
    for (;;) {
        step = &steps[i];
        next = a;
        switch (step->op) {
#endif
        TARVIK_STEP(Rda)
        lr = delay(step->value);
        // RDA's coefficient is S1.9, hence the shift by 9: a coefficient of 256 adds lr / 2.
        next = Saturate(a + ((Wide{lr} * step->coefficient) >> 9));
        TARVIK_NEXT;
        // RMPA reads ADDR_PTR directly, shifted down 8 and masked, although a register step naming
        // ADDR_PTR reads 0.
        TARVIK_STEP(Rmpa)
        lr = delay((regs[reg::kAddrPtr] >> 8) & static_cast<Word>(conv::kDelayMask));
        next = Saturate(a + ((Wide{lr} * step->coefficient) >> 9));
        TARVIK_NEXT;
        // The memory keeps only DelayWord(a), the 14-bit form, while ACC goes on from the full
        // word.
        TARVIK_STEP(Wra)
        delay(step->value) = conv::DelayWord(a);
        next = Saturate((Wide{a} * step->coefficient) >> 9);
        TARVIK_NEXT;
        TARVIK_STEP(Wrap)
        delay(step->value) = conv::DelayWord(a);
        // LR is the word the last delay read loaded, possibly in an earlier pass.
        next = Saturate(((Wide{a} * step->coefficient) >> 9) + lr);
        TARVIK_NEXT;
        // Register coefficients are S1.14: 16384 is 1.0 and adds the register unchanged.
        TARVIK_STEP(Rdax)
        next = Saturate(a + ((Wide{regs[step->read]} * step->coefficient) >> 14));
        TARVIK_NEXT;
        // With r = 0, a = 1000 and C = 8192 (0.5), ACC becomes 500.
        TARVIK_STEP(Rdfx)
        next =
            Saturate(regs[step->read] + (((Wide{a} - regs[step->read]) * step->coefficient) >> 14));
        TARVIK_NEXT;
        // A write to ADCL or ADCR lands in the kIgnoredWrite slot that Writes() chose, leaving the
        // sample in place.
        TARVIK_STEP(Wrax)
        regs[step->write] = a;
        next = Saturate((Wide{a} * step->coefficient) >> 14);
        TARVIK_NEXT;
        TARVIK_STEP(Wrhx)
        regs[step->write] = a;
        // pacc holds the ACC that the preceding step began with, not the current ACC.
        next = Saturate(((Wide{a} * step->coefficient) >> 14) + pacc);
        TARVIK_NEXT;
        TARVIK_STEP(Wrlx)
        regs[step->write] = a;
        next = Saturate(pacc + (((Wide{pacc} - a) * step->coefficient) >> 14));
        TARVIK_NEXT;
        // The magnitudes are taken in 64 bits, so |-2^23| becomes 2^23 and is saturated to 2^23 -
        // 1.
        TARVIK_STEP(Maxx)
        next = Saturate(std::max(std::abs((Wide{regs[step->read]} * step->coefficient) >> 14),
                                 std::abs(Wide{a})));
        TARVIK_NEXT;
        // An S.23 product: ACC 2^22 (0.5) times a register of 2^22 gives 2^21 (0.25).
        TARVIK_STEP(Mulx)
        next = Saturate((Wide{a} * regs[step->read]) >> 23);
        TARVIK_NEXT;
        // step->value is the offset, which Decode() has already scaled to S.23.
        TARVIK_STEP(Log)
        next = Saturate(((Wide{conv::LogValue(a)} * step->coefficient) >> 14) + step->value);
        TARVIK_NEXT;
        TARVIK_STEP(Exp)
        next = Saturate(((Wide{conv::ExpValue(a)} * step->coefficient) >> 14) + step->value);
        TARVIK_NEXT;
        TARVIK_STEP(Sof)
        next = Saturate(((Wide{a} * step->coefficient) >> 14) + step->value);
        TARVIK_NEXT;
        // The result is sign-extended from bit 23: -1 AND 0x7FFFFF gives 0x7FFFFF.
        TARVIK_STEP(And)
        next = SignExtend24(a & static_cast<Word>(step->bits));
        TARVIK_NEXT;
        // ACC is cut to 24 bits first so the upper sign bits of a negative ACC drop out: -1 XOR
        // 0xFFFFFF gives 0.
        TARVIK_STEP(Or)
        next = SignExtend24((static_cast<std::uint32_t>(a) & 0xFFFFFFu) | step->bits);
        TARVIK_NEXT;
        TARVIK_STEP(Xor)
        next = SignExtend24((static_cast<std::uint32_t>(a) & 0xFFFFFFu) ^ step->bits);
        TARVIK_NEXT;
        // Taken only when every condition the step names is in Conditions(); a step naming none is
        // always taken.
        TARVIK_STEP(Skip)
        // Neither ACC nor PACC moves, whether the skip is taken or not.
        if ((step->bits & ~Conditions(a, pacc, running_)) == 0) {
            // An absolute step index, never past End's.
            i = static_cast<std::size_t>(step->value);
        } else {
            ++i;
        }
        // Jumps past the PACC and ACC update.
        TARVIK_SKIPPED;
        // Only the rate and range registers change; the sine goes on from where it is and first
        // steps at the new rate at the end of this pass.
        TARVIK_STEP(Wlds)
        regs[reg::kSinRate[step->lfo]] = static_cast<Word>(step->coefficient);
        regs[reg::kSinRange[step->lfo]] = static_cast<Word>(step->value);
        TARVIK_NEXT;
        TARVIK_STEP(Wldr)
        regs[reg::kRampRate[step->lfo]] = static_cast<Word>(step->coefficient);
        regs[reg::kRampRange[step->lfo]] = static_cast<Word>(step->value);
        TARVIK_NEXT;
        // Restarts the ramp's phase at 0; its rate and range registers stay.
        TARVIK_STEP(Jam)
        ramps_[step->lfo] = 0;
        TARVIK_NEXT;
        TARVIK_STEP(ChoRdaSine)
        TARVIK_STEP(ChoSofSine)
        TARVIK_STEP(ChoRdalSine) {
            const conv::Sine& sine = sines_[step->lfo];
            const Word s = (step->bits & conv::kCos) ? sine.cos : sine.sin;
            // The LFO scaled by its range register: cos = -2^23 with range 2^22 gives -2^22.
            const auto v = static_cast<Word>((Wide{s} * regs[reg::kSinRange[step->lfo]]) >> 23);
            // RDAL loads v itself, before SineTap() splits it into offset and coefficient.
            if (step->op == Op::ChoRdalSine) {
                next = Saturate(v);
                TARVIK_NEXT;
            }
            const conv::Tap tap = conv::SineTap(v, step->bits);
            if (step->op == Op::ChoSofSine) {
                next = Saturate(((Wide{a} * tap.coefficient) >> 23) + step->value);
                TARVIK_NEXT;
            }
            // Kept in LR so a later WRAP adds this read.
            lr = delay(step->value + tap.offset);
            next = Saturate(a + ((Wide{lr} * tap.coefficient) >> 23));
            TARVIK_NEXT;
        }
        TARVIK_STEP(ChoRdaRamp)
        TARVIK_STEP(ChoSofRamp) {
            // The phase as it stood at the start of the pass.
            const conv::Tap tap =
                conv::RampTap(ramps_[step->lfo], regs[reg::kRampRange[step->lfo]], step->bits);
            if (step->op == Op::ChoSofRamp) {
                next = Saturate(((Wide{a} * tap.coefficient) >> 23) + step->value);
                TARVIK_NEXT;
            }
            lr = delay(step->value + tap.offset);
            next = Saturate(a + ((Wide{lr} * tap.coefficient) >> 23));
            TARVIK_NEXT;
        }
        // Loads the raw phase, 0 … 2^22 - 1.
        TARVIK_STEP(ChoRdalRamp)
        next = ramps_[step->lfo];
        TARVIK_NEXT;
        // ACC stays; PACC still moves.
        TARVIK_STEP(Nothing)
        TARVIK_NEXT;
        // A number with no register reads as ACC, so this adds a·C to a.
        TARVIK_STEP(RdaxAcc)
        next = Saturate(a + ((Wide{a} * step->coefficient) >> 14));
        TARVIK_NEXT;
        TARVIK_STEP(RdfxAcc)
        next = a;  // r + (a - r)·C with r = a
        TARVIK_NEXT;
        TARVIK_STEP(MaxxAcc)
        next = Saturate(std::max(std::abs((Wide{a} * step->coefficient) >> 14), std::abs(Wide{a})));
        TARVIK_NEXT;
        // MULX of an unnamed number squares ACC.
        TARVIK_STEP(MulxAcc)
        next = Saturate((Wide{a} * a) >> 23);
        TARVIK_NEXT;
        // Leaves through done, skipping moved, so End changes neither ACC nor PACC.
        TARVIK_STEP(End)
        goto done;
#if TARVIK_THREADED
    }
moved:
    // PACC becomes the ACC the finished step began with.
    pacc = a;
    a = next;
    ++i;
// A skip arrives here with i already set and a and pacc untouched.
skipped:
    TARVIK_DISPATCH;
done:
#else
        }
        pacc = a;
        a = next;
        ++i;
    }
done:
#endif
#undef TARVIK_STEP
#undef TARVIK_NEXT
#undef TARVIK_SKIPPED
#undef TARVIK_DISPATCH
    acc_ = a;
    pacc_ = pacc;
    lr_ = lr;
    // From here on RUN holds.
    running_ = true;
    // Steps the base down, wrapping from 0 to kDelayWords - 1.
    base_ = (base_ - 1) & conv::kDelayMask;
    // The LFOs step from the rate registers as this pass left them.
    for (std::size_t lfo = 0; lfo < 2; ++lfo) {
        conv::StepSine(sines_[lfo], regs[reg::kSinRate[lfo]]);
        ramps_[lfo] =
            conv::StepRamp(ramps_[lfo], regs[reg::kRampRate[lfo]], regs[reg::kRampRange[lfo]]);
    }
}

}  // namespace tarvik::simulating
