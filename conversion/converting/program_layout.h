// How FV-1 programs lie in the boot EEPROM: instructions of four bytes, most
// significant first, 128 to a program of 512 bytes, eight programs to a bank.
#pragma once

#include <cstddef>

namespace tarvik {

inline constexpr std::size_t kInstructionBytes = 4;
inline constexpr std::size_t kInstructionsPerProgram = 128;
inline constexpr std::size_t kProgramBytes = kInstructionBytes * kInstructionsPerProgram;
inline constexpr std::size_t kProgramsPerBank = 8;
inline constexpr std::size_t kBankBytes = kProgramBytes * kProgramsPerBank;

}  // namespace tarvik
