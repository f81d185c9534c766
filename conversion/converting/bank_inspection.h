// What can be told of a bank's programs as data: what each holds, its
// CRC-32, and where two banks differ. The front ends choose the words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "bank_image.h"
#include "program_layout.h"

namespace tarvik {

struct ProgramSummary {
    enum class State {
        Empty,         // every word is the fill word
        Erased,        // every byte 0xFF, as an erased EEPROM holds
        Zero,          // every byte 0x00
        Instructions,  // anything else
    };
    State state = State::Empty;
    // Instructions: up to and including the last word that is not the no-op.
    std::size_t instructions = 0;
    std::uint32_t crc32 = 0;  // of the program's 512 bytes
    bool operator==(const ProgramSummary&) const = default;
};

// The 512 bytes of program `program` (0 to kLastSlot) of the bank.
std::span<const std::uint8_t, kProgramBytes> ProgramOf(const BankBytes& bank, std::size_t program);

// Whether every byte of the program is 0xFF, as an erased EEPROM holds.
bool IsErased(std::span<const std::uint8_t, kProgramBytes> program);

// How many words of the program are its instructions: those up to and
// including the last that is not the no-op, which an assembler writes after a
// program's last instruction.
std::size_t InstructionCount(std::span<const std::uint8_t, kProgramBytes> program);

// Program `program` (0 to kLastSlot) of the bank; `fill` is the word of an
// empty program.
ProgramSummary SummarizeProgram(const BankBytes& bank, std::size_t program,
                                const InstructionWord& fill);

struct ProgramDifference {
    std::size_t bytes = 0;      // how many bytes differ
    std::size_t first = 0;      // the EEPROM address of the first of them
    std::uint8_t a = 0, b = 0;  // its value in each bank
    bool operator==(const ProgramDifference&) const = default;
};

// Where program `program` of bank a differs from that of bank b; nothing when
// the two are the same.
std::optional<ProgramDifference> CompareProgram(const BankBytes& a, const BankBytes& b,
                                                std::size_t program);

}  // namespace tarvik
