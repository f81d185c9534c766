// What the assembler tells about a source: each mistake and each warning as
// a code with the values its words need, at the line and column where it
// stands. The words live with the front ends' tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fv1_instruction_set.h"

namespace tarvik::assembling {

enum class Severity : std::uint8_t { Error, Warning };

// Each code with its values, {0} first.
enum class DiagnosticCode : std::uint8_t {
    // The text
    UnexpectedCharacter,  // {0} the character
    Directive,            // {0} the word, ".include"
    BadNumber,            // {0} the text
    PointNumber,          // {0} the text, {1} how asfv1 writes it: ".5" → "0.5"
    SingleShift,          // {0} "<" or ">"
    LongLine,             // {0} the most tokens a line may hold
    // Statements
    UnknownInstruction,   // {0} the word
    Unexpected,           // {0} the word or character where a statement ends
    NameIsInstruction,    // {0} the name
    RawIsInstruction,     // RAW as a name under asfv1's rules
    ReservedName,         // {0} the name
    NameExpected,         // {0} EQU or MEM
    ChoType,              // {0} what stands there
    CommaExpected,        // {0} the mnemonic, {1} the operand before (a Format)
    OperandMissing,       // {0} the mnemonic, {1} the operand (a Format)
    TooManyOperands,      // {0} the mnemonic, {1} how many it takes
    TooManyInstructions,  // {0} how many, {1} 128
    // Expressions
    ValueExpected,   // {0} what stands there
    ValueMissing,    // the line ends where a value belongs
    ParenMissing,    // {0} the column of the "("
    Undefined,       // {0} the name
    SpinAsmName,     // {0} COS0 or COS1, under asfv1's rules
    NeedsIntegers,   // {0} the operator
    DivisionByZero,  //
    TooLarge,        // an integer beyond 64 bits
    NotFinite,       // a real that is infinite or no number
    NegativeShift,   // {0} the count
    TooDeep,         // {0} how deep expressions may nest
    // Operands
    NotWhole,           // {0} the value (a real), {1} the operand (a Format)
    OutOfRange,         // {0} the value, {1} the operand (a Format), {2} lowest, {3} highest
    RealOutOfRange,     // {0} the real, {1} the format, {2} lowest, {3} highest
    RawOutOfRange,      // {0} the integer, {1} the format, {2} its highest raw value
    WordNotInteger,     // {0} the value
    Amplitude,          // {0} the value
    AddressOutOfRange,  // {0} the address (whole)
    // Memory
    MemoryNotWhole,   // {0} the name, {1} the length
    MemorySize,       // {0} the name, {1} the length, {2} lowest, {3} highest
    MemoryExhausted,  // {0} the name, {1} the length asked, {2} the most that fits
    MemoryFull,       // {0} the name, {1} the length asked
    // Skips and targets
    UndefinedTarget,  // {0} the name
    TargetIsValue,    // {0} the name
    TargetBefore,     // {0} the name, {1} its line
    SkipTooFar,       // {0} the name, {1} the distance, {2} 63
    TargetRedefined,  // {0} the name, {1} the line of the first
    TargetNameTaken,  // {0} the name
    // Warnings
    RawInteger,       // {0} the integer, {1} the field's 1.0 (16384)
    Clamped,          // {0} the real, {1} the format, {2} the value used
    AddressWrapped,   // {0} the address, {1} the address used
    Redefined,        // {0} the name
    FlagsMasked,      // {0} the flags given, {1} the flags kept, {2} the LFO's name
    EmptySource,      // {0} the instructions in a program, {1} the no-op's word
    ReadsAsZero,      // {0} the register
    WriteIgnored,     // {0} the register
    PotWrite,         // {0} the register
    OutsideBlock,     // {0} the address, {1} the block, {2} its first word, {3} its last
    MoreDiagnostics,  // {0} how many more were found and not kept
    Count,            // not a code: how many there are
};
inline constexpr std::size_t kDiagnosticCodes = static_cast<std::size_t>(DiagnosticCode::Count);

// An operand's kind, as the words describe it: the table's field.
struct Format {
    listing::instruction_set::Kind kind;
    std::uint8_t width;
    std::uint8_t fraction;
    bool operator==(const Format&) const = default;
};

// A value of a diagnostic: an integer, a real, an integer shown in
// hexadecimal, a text from the source (a name, a word, a character) or an
// operand's kind.
struct Real {
    double value;
};
// An integer shown in hexadecimal, as masks, words and flags are, with at
// least `digits` digits.
struct HexInteger {
    std::uint64_t value;
    std::uint8_t digits = 2;
};
struct DiagnosticValue {
    enum class Type : std::uint8_t { Integer, Real, Hex, Text, Format };
    Type type = Type::Integer;
    std::int64_t integer = 0;  // Integer; Hex as its bits
    double real = 0;
    std::uint8_t digits = 0;  // Hex
    std::u16string text;
    Format format{};

    DiagnosticValue(std::int64_t value) : integer(value) {}
    DiagnosticValue(Real value) : type(Type::Real), real(value.value) {}
    DiagnosticValue(HexInteger value)
        : type(Type::Hex), integer(static_cast<std::int64_t>(value.value)), digits(value.digits) {}
    DiagnosticValue(std::u16string value) : type(Type::Text), text(std::move(value)) {}
    DiagnosticValue(Format value) : type(Type::Format), format(value) {}
    bool operator==(const DiagnosticValue&) const = default;
};

struct Diagnostic {
    Severity severity;
    DiagnosticCode code;
    std::size_t line;    // 1-based
    std::size_t column;  // 1-based, in UTF-16 units
    std::vector<DiagnosticValue> values;
    bool operator==(const Diagnostic&) const = default;
};

}  // namespace tarvik::assembling
