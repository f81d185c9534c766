// How FV-1 programs lie in the boot EEPROM: instructions of four bytes, most
// significant first, 128 to a program of 512 bytes, eight programs to a bank.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tarvik {

inline constexpr std::size_t kInstructionBytes = 4;
inline constexpr std::size_t kInstructionsPerProgram = 128;
inline constexpr std::size_t kProgramBytes = kInstructionBytes * kInstructionsPerProgram;
inline constexpr std::size_t kProgramsPerBank = 8;
inline constexpr std::size_t kBankBytes = kProgramBytes * kProgramsPerBank;

// The programs' places in the bank, the slots, are numbered 0 to kLastSlot.
inline constexpr unsigned kLastSlot = kProgramsPerBank - 1;

using InstructionWord = std::array<std::uint8_t, kInstructionBytes>;
// A whole bank's bytes, as the EEPROM holds them.
using BankBytes = std::array<std::uint8_t, kBankBytes>;

// The FV-1's instruction that does nothing, 0x00000011: what a program holds
// after its last instruction.
inline constexpr InstructionWord kNoOperation{0x00, 0x00, 0x00, 0x11};

}  // namespace tarvik
