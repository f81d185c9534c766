/*
 * Decodes the program bytes into Steps that Fv1Chip::Pass() runs without further decoding: each
 * big-endian word becomes an Op with its coefficient and value prescaled for the shifts Pass()
 * applies. Register operands are resolved here: DACL, DACR and ADDR_PTR read as zero, a number
 * with no register turns RDAX, RDFX, MAXX and MULX into their ACC forms, and writes to ADCL or
 * ADCR go to kIgnoredWrite. Skip offsets become absolute step indices. Decode() then drops
 * trailing skips that change nothing, clamps every skip target to the end and appends End, on
 * which Pass() relies to stop.
 */
#include "fv1_program.h"

#include <algorithm>

#include "chip_conventions.h"
#include "fv1_instruction_set.h"
#include "fv1_registers.h"

namespace tarvik::simulating {

namespace {

namespace set = listing::instruction_set;

// What a register reads as, as the chip was seen to read it: DACL, DACR and
// ADDR_PTR as 0; the numbers no register has as the ACC before the
// instruction; every other register what was last written (ADCL and ADCR
// the sample's input, as writes to them are ignored).
void Reads(Step& step, std::uint32_t number) {
    // These three read as 0 through kReadsZero, whatever was written to them.
    if (number == reg::kDacl || number == reg::kDacr || number == reg::kAddrPtr) {
        step.read = kReadsZero;
    } else if (!reg::Named(number)) {
        switch (step.op) {
            case Op::Rdax:
                step.op = Op::RdaxAcc;
                break;
            case Op::Rdfx:
                step.op = Op::RdfxAcc;
                break;
            case Op::Maxx:
                step.op = Op::MaxxAcc;
                break;
            case Op::Mulx:
                step.op = Op::MulxAcc;
                break;
            default:
                break;
        }
    } else {
        step.read = static_cast<std::uint8_t>(number);
    }
}

void Writes(Step& step, std::uint32_t number) {
    // Runs for every register step, reading ones too; Pass() uses step.write only for WRAX, WRHX
    // and WRLX.
    step.write = number == reg::kAdcl || number == reg::kAdcr ? kIgnoredWrite
                                                              : static_cast<std::uint8_t>(number);
}

// A register and the C16 coefficient: RDAX, RDFX, WRAX, WRHX, WRLX, MAXX, MULX.
Step RegisterStep(Op op, std::uint32_t word) {
    Step step{.op = op};
    const std::uint32_t number = set::ValueOf(set::kRegister, word);
    // Reads() may replace op, so it runs after op is set.
    Reads(step, number);
    Writes(step, number);
    // The raw S1.14 field, shifted by 14 in Pass(): 16384 is 1.0.
    step.coefficient = set::SignedValueOf(set::kS1_14, word);
    return step;
}

// RDA, RMPA, WRA, WRAP: a delay address and the C11 coefficient.
Step DelayStep(Op op, std::uint32_t word) {
    // The S1.9 coefficient is shifted by 9 in Pass(); the address is unsigned and relative to the
    // moving delay base.
    return Step{.op = op,
                .coefficient = set::SignedValueOf(set::kS1_9, word),
                .value = static_cast<std::int32_t>(set::ValueOf(set::kDelay, word))};
}

// LOG, EXP, SOF: the C16 coefficient and the S.10 offset, as added to ACC.
Step OffsetStep(Op op, std::uint32_t word) {
    // Times 2^13 puts the S.10 offset in S.23: a field of 512 (0.5) becomes 4194304 (2^22).
    return Step{.op = op,
                .coefficient = set::SignedValueOf(set::kS1_14, word),
                .value = set::SignedValueOf(set::kS_10, word) * (1 << 13)};
}

Step LoadStep(std::uint32_t word) {
    // WLDS and WLDR share the opcode checked as "wlds"; the top bits choose between them.
    if (set::ValueOf(set::kTopBits, word) == set::TopBitsOf("wlds")) {
        // StepSine() shifts the rate register down 8, so its k is the rate field times 64; the
        // amplitude field moves up 8 into the range register.
        return Step{
            .op = Op::Wlds,
            .lfo = static_cast<std::uint8_t>(set::ValueOf(set::kSinLfo, word)),
            .coefficient = static_cast<std::int32_t>(set::ValueOf(set::kSinRate, word) << 14),
            .value = static_cast<std::int32_t>(set::ValueOf(set::kSinAmplitude, word) << 8)};
    }
    // StepRamp() shifts the rate down 8 and then 4: a field of 32 moves the phase by 2 a sample.
    // The amplitude lands in bits 22:21, which WindowOf() reads.
    return Step{.op = Op::Wldr,
                .lfo = static_cast<std::uint8_t>(set::ValueOf(set::kRampLfo, word)),
                .coefficient = set::SignedValueOf(set::kRampRate, word) * 256,
                .value = static_cast<std::int32_t>(set::ValueOf(set::kRampAmplitude, word) << 21)};
}

Step ChoStep(std::uint32_t word) {
    const std::uint32_t lfo = set::ValueOf(set::kChoLfo, word);
    // The ramp bit picks the ramp LFOs; lfo & 1 picks one of the two of each kind.
    const bool ramp = (lfo & set::kRampLfoBit) != 0;
    const std::uint32_t type = set::ValueOf(set::kTopBits, word);
    Step step{.lfo = static_cast<std::uint8_t>(lfo & 1u),
              .bits = set::ValueOf(set::kChoFlags, word)};
    // Every type other than RDA and SOF is read as RDAL, type 1 having been turned away by
    // DoesNothing().
    if (type == set::TopBitsOf("cho", "rda")) {
        step.op = ramp ? Op::ChoRdaRamp : Op::ChoRdaSine;
        step.value = static_cast<std::int32_t>(set::ValueOf(set::kChoAddress, word));
    } else if (type == set::TopBitsOf("cho", "sof")) {
        step.op = ramp ? Op::ChoSofRamp : Op::ChoSofSine;
        // The signed offset is shifted up 8 bits into ACC's scale.
        step.value = set::SignedValueOf(set::kChoOffset, word) * 256;
    } else {
        step.op = ramp ? Op::ChoRdalRamp : Op::ChoRdalSine;
    }
    return step;
}

Step DecodeWord(std::uint32_t word, std::size_t index) {
    // DoesNothing() words become a default-constructed Step, as undefined opcodes do below.
    if (convention::DoesNothing(word)) return Step{};
    const std::uint32_t opcode = word & set::kOpcodeMask;
    // constexpr, so each case label is a constant expression.
    constexpr auto is = [](std::string_view mnemonic) { return set::OpcodeOf(mnemonic); };
    switch (opcode) {
        case is("rda"):
            return DelayStep(Op::Rda, word);
        case is("rmpa"):
            return DelayStep(Op::Rmpa, word);
        case is("wra"):
            return DelayStep(Op::Wra, word);
        case is("wrap"):
            return DelayStep(Op::Wrap, word);
        case is("rdax"):
            return RegisterStep(Op::Rdax, word);
        case is("rdfx"):
            return RegisterStep(Op::Rdfx, word);
        case is("wrax"):
            return RegisterStep(Op::Wrax, word);
        case is("wrhx"):
            return RegisterStep(Op::Wrhx, word);
        case is("wrlx"):
            return RegisterStep(Op::Wrlx, word);
        case is("maxx"):
            return RegisterStep(Op::Maxx, word);
        case is("mulx"):
            return RegisterStep(Op::Mulx, word);
        case is("log"):
            return OffsetStep(Op::Log, word);
        case is("exp"):
            return OffsetStep(Op::Exp, word);
        case is("sof"):
            return OffsetStep(Op::Sof, word);
        case is("and"):
            return Step{.op = Op::And, .bits = set::ValueOf(set::kMask, word)};
        case is("or"):
            return Step{.op = Op::Or, .bits = set::ValueOf(set::kMask, word)};
        case is("xor"):
            return Step{.op = Op::Xor, .bits = set::ValueOf(set::kMask, word)};
        case is("skp"):
            // An absolute target: a SKP at index 10 with offset 3 jumps to step 14.
            return Step{.op = Op::Skip,
                        .bits = set::ValueOf(set::kSkipConditions, word),
                        .value = static_cast<std::int32_t>(index + 1 +
                                                           set::ValueOf(set::kSkipOffset, word))};
        case is("wlds"):
            return LoadStep(word);
        case is("jam"):
            return Step{.op = Op::Jam,
                        .lfo = static_cast<std::uint8_t>(set::ValueOf(set::kJamLfo, word))};
        case is("cho"):
            return ChoStep(word);
        default:
            return Step{};
    }
}

// A skip to the next word changes nothing, whether it is taken or not, and
// leaves PACC as it was.
bool ChangesNothing(const Step& step, std::size_t index) {
    return step.op == Op::Skip && step.value == static_cast<std::int32_t>(index + 1);
}

}  // namespace

// Big-endian: bytes 12 34 56 78 give 0x12345678.
std::uint32_t WordAt(std::span<const std::uint8_t, kProgramBytes> bytes, std::size_t i) {
    return std::uint32_t{bytes[4 * i]} << 24 | std::uint32_t{bytes[4 * i + 1]} << 16 |
           std::uint32_t{bytes[4 * i + 2]} << 8 | bytes[4 * i + 3];
}

Program Decode(std::span<const std::uint8_t, kProgramBytes> bytes) {
    Program program;
    program.steps.reserve(kProgramWords);
    for (std::size_t i = 0; i < kProgramWords; ++i) {
        program.steps.push_back(DecodeWord(WordAt(bytes, i), i));
    }
    // Pops only from the end and only skips to the next index, which change neither ACC nor PACC,
    // so End can take their place; popping one may expose another.
    while (!program.steps.empty() &&
           ChangesNothing(program.steps.back(), program.steps.size() - 1)) {
        program.steps.pop_back();
    }
    // End's index once it is pushed.
    const auto end = static_cast<std::int32_t>(program.steps.size());
    for (Step& step : program.steps) {
        // Targets past the last step, including ones into trimmed skips, go to End, so Pass()
        // never indexes beyond the steps.
        if (step.op == Op::Skip) step.value = std::min(step.value, end);
    }
    // Every program ends in End, whatever its words hold.
    program.steps.push_back(Step{.op = Op::End});
    return program;
}

}  // namespace tarvik::simulating
