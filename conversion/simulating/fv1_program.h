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

enum class Op : std::uint8_t {
    Rda,
    Rmpa,
    Wra,
    Wrap,
    Rdax,
    Rdfx,
    Wrax,
    Wrhx,
    Wrlx,
    Maxx,
    Mulx,
    Log,
    Exp,
    Sof,
    And,
    Or,
    Xor,
    Skip,
    Wlds,
    Wldr,
    Jam,
    ChoRdaSine,
    ChoRdaRamp,
    ChoSofSine,
    ChoSofRamp,
    ChoRdalSine,
    ChoRdalRamp,
    Nothing,  // ACC stays; PACC moves
    // RDAX, RDFX, MAXX and MULX of a register that reads as ACC
    RdaxAcc,
    RdfxAcc,
    MaxxAcc,
    MulxAcc,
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

// The 128 words, decoded. The no-op skips at the end are left out: they
// change nothing.
struct Program {
    std::vector<Step> steps;
};

Program Decode(std::span<const std::uint8_t, kProgramBytes> bytes);

// The word i of the program, most significant byte first.
std::uint32_t WordAt(std::span<const std::uint8_t, kProgramBytes> bytes, std::size_t i);

}  // namespace tarvik::simulating
