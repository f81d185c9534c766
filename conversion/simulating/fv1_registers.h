// The register numbers the simulated chip gives a meaning, by their names in
// the instruction table.
#pragma once

#include <cstdint>

#include "fv1_instruction_set.h"

namespace tarvik::simulating::reg {

namespace set = listing::instruction_set;

constexpr std::uint32_t Number(std::string_view name) {
    return *set::Lookup(set::kRegisterNames, name);
}

constexpr std::uint32_t kSinRate[2]{Number("SIN0_RATE"), Number("SIN1_RATE")};
constexpr std::uint32_t kSinRange[2]{Number("SIN0_RANGE"), Number("SIN1_RANGE")};
constexpr std::uint32_t kRampRate[2]{Number("RMP0_RATE"), Number("RMP1_RATE")};
constexpr std::uint32_t kRampRange[2]{Number("RMP0_RANGE"), Number("RMP1_RANGE")};
constexpr std::uint32_t kPot[3]{Number("POT0"), Number("POT1"), Number("POT2")};
constexpr std::uint32_t kAdcl = Number("ADCL");
constexpr std::uint32_t kAdcr = Number("ADCR");
constexpr std::uint32_t kDacl = Number("DACL");
constexpr std::uint32_t kDacr = Number("DACR");
constexpr std::uint32_t kAddrPtr = Number("ADDR_PTR");

// Whether the number is a register's (0x08-0x0F, 0x13 and 0x19-0x1F are none).
constexpr bool Named(std::uint32_t number) {
    for (const set::Name& name : set::kRegisterNames) {
        if (name.value == number) return true;
    }
    return false;
}

}  // namespace tarvik::simulating::reg
