// The two rule sets an FV-1 source is read by: the vendor's SpinASM and the
// open asfv1 (1.2.7, run with no option). Where they differ, and only there,
// this table says how; everything else is read alike.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tarvik::assembling {

enum class Dialect : std::uint8_t { SpinAsm, Asfv1 };

// How a real becomes a whole number: to the nearest, ties to even, or toward
// zero.
enum class Rounding : std::uint8_t { NearestEven, TowardZero };

struct Rules {
    // A decimal integer in a real operand is that real; otherwise it is the
    // field's raw bits, with a warning where it is not 0.
    bool decimalIntegerIsReal;
    // A real into its fixed-point field, and a real made whole (a delay
    // address beyond ±1, a ramp rate beyond its fraction range).
    Rounding fixedPoint;
    // A real beyond its field's range is clamped to the nearest end, with a
    // warning; otherwise it is an error.
    bool clampReals;
    // CHO's LFO may be COS0 or COS1 (8 or 9): SIN0 or SIN1 with the COS flag.
    bool cosLfos;
    // Numbers may begin or end with the point: ".5", "1.".
    bool pointNumbers;
    // A single "<" or ">" is a shift.
    bool singleShifts;
    // An operand left empty between two commas is 0.
    bool emptyOperandIsZero;
    // MEM's length, and how far a block may reach (its last word + 1).
    std::int64_t shortestMemory;
    std::int64_t memoryTop;
    // NAME^ of a block of odd length stands one word lower.
    bool lowerOddMiddle;
    // RAW is a name, except where it starts an instruction; otherwise it is
    // the raw-word instruction and cannot be a name.
    bool rawIsName;
    // A delay address beyond -32768..32767 wraps to its 15 bits, with a
    // warning; otherwise it is an error.
    bool wrapAddresses;
};

inline constexpr Rules kSpinAsmRules{
    .decimalIntegerIsReal = true,
    .fixedPoint = Rounding::TowardZero,
    .clampReals = true,
    .cosLfos = true,
    .pointNumbers = true,
    .singleShifts = true,
    .emptyOperandIsZero = true,
    .shortestMemory = 1,
    .memoryTop = 32768,
    .lowerOddMiddle = true,
    .rawIsName = true,
    .wrapAddresses = true,
};

inline constexpr Rules kAsfv1Rules{
    .decimalIntegerIsReal = false,
    .fixedPoint = Rounding::NearestEven,
    .clampReals = false,
    .cosLfos = false,
    .pointNumbers = false,
    .singleShifts = false,
    .emptyOperandIsZero = false,
    .shortestMemory = 0,
    .memoryTop = 32767,
    .lowerOddMiddle = false,
    .rawIsName = false,
    .wrapAddresses = false,
};

constexpr const Rules& RulesOf(Dialect dialect) {
    return dialect == Dialect::SpinAsm ? kSpinAsmRules : kAsfv1Rules;
}

// The rule set a file's name asks for: ".spn" SpinASM's, ".asm" asfv1's, in
// any letter case; nothing for other names.
std::optional<Dialect> DialectOfPath(std::u16string_view path);

}  // namespace tarvik::assembling
