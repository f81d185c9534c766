// An FV-1 program decoded once into steps the simulated chip runs without
// looking at a word's bits again.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fv1_arithmetic.h"

namespace tarvik::simulating {

constexpr std::size_t kProgramWords = 128;
constexpr std::size_t kProgramBytes = 4 * kProgramWords;

// The registers as the simulated chip keeps them: the FV-1's 64, one that
// takes the writes to ADCL and ADCR (which the chip ignores) and one that
// is never written, read where the chip reads 0.
constexpr std::uint8_t kRegisters = 64;
constexpr std::uint8_t kIgnoredWrite = kRegisters;
constexpr std::uint8_t kReadsZero = kRegisters + 1;
constexpr std::uint8_t kRegisterSlots = kRegisters + 2;

// What a step does. Nothing leaves ACC as it is (PACC moves); the ...Acc
// ops are RDAX, RDFX, MAXX and MULX of a register that reads as ACC; End
// ends the pass. The
// list makes both the enumeration and the simulated chip's dispatch table.
#define TARVIK_FV1_OPS(X)                                                                     \
    X(Rda)                                                                                    \
    X(Rmpa)                                                                                   \
    X(Wra)                                                                                    \
    X(Wrap)                                                                                   \
    X(Rdax) X(Rdfx) X(Wrax) X(Wrhx) X(Wrlx) X(Maxx) X(Mulx) X(Log) X(Exp) X(Sof) X(And) X(Or) \
        X(Xor) X(Skip) X(Wlds) X(Wldr) X(Jam) X(ChoRdaSine) X(ChoRdaRamp) X(ChoSofSine)       \
            X(ChoSofRamp) X(ChoRdalSine) X(ChoRdalRamp) X(Nothing) X(RdaxAcc) X(RdfxAcc)      \
                X(MaxxAcc) X(MulxAcc) X(End)

enum class Op : std::uint8_t {
#define TARVIK_FV1_OP(name) name,
    TARVIK_FV1_OPS(TARVIK_FV1_OP)
#undef TARVIK_FV1_OP
};

// 16 bytes, so that a program's steps fill few cache lines.
struct Step {
    Op op = Op::Nothing;
    std::uint8_t read = kReadsZero;  // the register read, where the op reads one
    std::uint8_t write = kIgnoredWrite;
    std::uint8_t lfo = 0;          // WLDS, WLDR, JAM, CHO: which of its kind
    std::uint32_t bits = 0;        // SKP's conditions; CHO's flags; AND, OR, XOR's mask
    std::int32_t coefficient = 0;  // C16 or C11; WLDS, WLDR: the rate register's value
    // RDA, WRA, WRAP, CHO RDA: the delay address; SOF, LOG, EXP, CHO SOF:
    // the offset added to ACC; SKP: the index of the next step when it
    // skips; WLDS, WLDR: the range register's value.
    std::int32_t value = 0;
};
static_assert(sizeof(Step) == 16);

// The 128 words, decoded, and a last step End that ends the pass. The no-op
// skips at the end are left out: they change nothing; a skip past the last
// step lands on End.
struct Program {
    std::vector<Step> steps;
};

Program Decode(std::span<const std::uint8_t, kProgramBytes> bytes);

// The word i of the program, most significant byte first.
std::uint32_t WordAt(std::span<const std::uint8_t, kProgramBytes> bytes, std::size_t i);

}  // namespace tarvik::simulating
