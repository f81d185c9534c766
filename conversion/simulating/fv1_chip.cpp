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

constexpr std::uint32_t kNeg = *set::Lookup(set::kConditionNames, "NEG");
constexpr std::uint32_t kGez = *set::Lookup(set::kConditionNames, "GEZ");
constexpr std::uint32_t kZro = *set::Lookup(set::kConditionNames, "ZRO");
constexpr std::uint32_t kZrc = *set::Lookup(set::kConditionNames, "ZRC");
constexpr std::uint32_t kRun = *set::Lookup(set::kConditionNames, "RUN");

// SKP's conditions that hold now. A skip is taken when every condition it
// names holds: the chip combines them by AND.
std::uint32_t Conditions(Word acc, Word pacc, bool running) {
    std::uint32_t holding = acc < 0 ? kNeg : kGez;
    if (acc == 0) holding |= kZro;
    if ((acc < 0) != (pacc < 0)) holding |= kZrc;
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
        pots_[i] = conv::PotWord(std::min(pots[i], conv::kPotSteps - 1));
    }
}

void Fv1Chip::Run(std::span<const Word> input, std::span<Word> output) {
    for (std::size_t i = 0; i + 1 < input.size() && i + 1 < output.size(); i += 2) {
        registers_[reg::kAdcl] = std::clamp(input[i], kMinWord, kMaxWord);
        registers_[reg::kAdcr] = std::clamp(input[i + 1], kMinWord, kMaxWord);
        for (std::size_t pot = 0; pot < pots_.size(); ++pot)
            registers_[reg::kPot[pot]] = pots_[pot];
        Pass();
        output[i] = registers_[reg::kDacl];
        output[i + 1] = registers_[reg::kDacr];
    }
}

// Every step of the program in order, with skips; then the delay pointer
// and the LFOs move. ACC, PACC and LR carry into the next pass.
void Fv1Chip::Pass() {
    Word* const regs = registers_.data();
    Word* const memory = memory_.data();
    const unsigned base = base_;
    const auto delay = [memory, base](Wide address) -> Word& {
        return memory[(base + static_cast<unsigned>(address)) & conv::kDelayMask];
    };
    Word a = acc_;
    Word pacc = pacc_;
    Word lr = lr_;
    const std::size_t count = program_.steps.size();
    const Step* const steps = program_.steps.data();
    for (std::size_t i = 0; i < count; ++i) {
        const Step& step = steps[i];
        const Word r = regs[step.read];
        Word next = a;
        switch (step.op) {
            case Op::Rda:
                lr = delay(step.value);
                next = Saturate(a + ((Wide{lr} * step.coefficient) >> 9));
                break;
            case Op::Rmpa:
                lr = delay((regs[reg::kAddrPtr] >> 8) & static_cast<Word>(conv::kDelayMask));
                next = Saturate(a + ((Wide{lr} * step.coefficient) >> 9));
                break;
            case Op::Wra:
                delay(step.value) = conv::DelayWord(a);
                next = Saturate((Wide{a} * step.coefficient) >> 9);
                break;
            case Op::Wrap:
                delay(step.value) = conv::DelayWord(a);
                next = Saturate(((Wide{a} * step.coefficient) >> 9) + lr);
                break;
            case Op::Rdax:
                next = Saturate(a + ((Wide{r} * step.coefficient) >> 14));
                break;
            case Op::Rdfx:
                next = Saturate(r + (((Wide{a} - r) * step.coefficient) >> 14));
                break;
            case Op::Wrax:
                regs[step.write] = a;
                next = Saturate((Wide{a} * step.coefficient) >> 14);
                break;
            case Op::Wrhx:
                regs[step.write] = a;
                next = Saturate(((Wide{a} * step.coefficient) >> 14) + pacc);
                break;
            case Op::Wrlx:
                regs[step.write] = a;
                next = Saturate(pacc + (((Wide{pacc} - a) * step.coefficient) >> 14));
                break;
            case Op::Maxx:
                next = Saturate(
                    std::max(std::abs((Wide{r} * step.coefficient) >> 14), std::abs(Wide{a})));
                break;
            case Op::Mulx:
                next = Saturate((Wide{a} * r) >> 23);
                break;
            case Op::Log:
                next = Saturate(((Wide{conv::LogValue(a)} * step.coefficient) >> 14) + step.value);
                break;
            case Op::Exp:
                next = Saturate(((Wide{conv::ExpValue(a)} * step.coefficient) >> 14) + step.value);
                break;
            case Op::Sof:
                next = Saturate(((Wide{a} * step.coefficient) >> 14) + step.value);
                break;
            case Op::And:
                next = SignExtend24(a & static_cast<Word>(step.bits));
                break;
            case Op::Or:
                next = SignExtend24((static_cast<std::uint32_t>(a) & 0xFFFFFFu) | step.bits);
                break;
            case Op::Xor:
                next = SignExtend24((static_cast<std::uint32_t>(a) & 0xFFFFFFu) ^ step.bits);
                break;
            case Op::Skip:
                // Neither ACC nor PACC moves, whether the skip is taken or not.
                if ((step.bits & ~Conditions(a, pacc, running_)) == 0) {
                    i = static_cast<std::size_t>(step.value) - 1;
                }
                continue;
            case Op::Wlds:
                regs[reg::kSinRate[step.lfo]] = static_cast<Word>(step.coefficient);
                regs[reg::kSinRange[step.lfo]] = static_cast<Word>(step.value);
                break;
            case Op::Wldr:
                regs[reg::kRampRate[step.lfo]] = static_cast<Word>(step.coefficient);
                regs[reg::kRampRange[step.lfo]] = static_cast<Word>(step.value);
                break;
            case Op::Jam:
                ramps_[step.lfo] = 0;
                break;
            case Op::ChoRdaSine:
            case Op::ChoSofSine:
            case Op::ChoRdalSine: {
                const conv::Sine& sine = sines_[step.lfo];
                const Word s = (step.bits & conv::kCos) ? sine.cos : sine.sin;
                const auto v = static_cast<Word>((Wide{s} * regs[reg::kSinRange[step.lfo]]) >> 23);
                if (step.op == Op::ChoRdalSine) {
                    next = Saturate(v);
                    break;
                }
                const conv::Tap tap = conv::SineTap(v, step.bits);
                if (step.op == Op::ChoSofSine) {
                    next = Saturate(((Wide{a} * tap.coefficient) >> 23) + step.value);
                    break;
                }
                lr = delay(step.value + tap.offset);
                next = Saturate(a + ((Wide{lr} * tap.coefficient) >> 23));
                break;
            }
            case Op::ChoRdaRamp:
            case Op::ChoSofRamp: {
                const conv::Tap tap =
                    conv::RampTap(ramps_[step.lfo], regs[reg::kRampRange[step.lfo]], step.bits);
                if (step.op == Op::ChoSofRamp) {
                    next = Saturate(((Wide{a} * tap.coefficient) >> 23) + step.value);
                    break;
                }
                lr = delay(step.value + tap.offset);
                next = Saturate(a + ((Wide{lr} * tap.coefficient) >> 23));
                break;
            }
            case Op::ChoRdalRamp:
                next = ramps_[step.lfo];
                break;
            case Op::Nothing:
                break;
            case Op::RdaxAcc:
                next = Saturate(a + ((Wide{a} * step.coefficient) >> 14));
                break;
            case Op::RdfxAcc:
                next = a;  // r + (a - r)·C with r = a
                break;
            case Op::MaxxAcc:
                next = Saturate(
                    std::max(std::abs((Wide{a} * step.coefficient) >> 14), std::abs(Wide{a})));
                break;
            case Op::MulxAcc:
                next = Saturate((Wide{a} * a) >> 23);
                break;
        }
        pacc = a;
        a = next;
    }
    acc_ = a;
    pacc_ = pacc;
    lr_ = lr;
    running_ = true;
    base_ = (base_ - 1) & conv::kDelayMask;
    for (std::size_t i = 0; i < 2; ++i) {
        conv::StepSine(sines_[i], regs[reg::kSinRate[i]]);
        ramps_[i] = conv::StepRamp(ramps_[i], regs[reg::kRampRate[i]], regs[reg::kRampRange[i]]);
    }
}

}  // namespace tarvik::simulating
