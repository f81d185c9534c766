// One line of FV-1 source as tokens: names, numbers, operators and the
// punctuation between operands. A ";" ends the line's text; blanks separate
// tokens and matter nowhere else. What is no token is a bad one, kept with
// the code of its mistake, so that the statement it stands in says so.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostic.h"
#include "dialect.h"

namespace tarvik::assembling {

enum class TokenType : std::uint8_t {
    Name,      // a letter, then letters, digits and "_"; `key` upper-cased
    Integer,   // `integer`; `raw` for hexadecimal and binary
    Real,      // `real`
    Operator,  // `op`
    Comma,
    Colon,
    Hash,  // "#" after a MEM's name
    End,   // the end of the line's text
    Bad,   // `bad` says what is wrong, `suggestion` may say what is meant
};

enum class Op : std::uint8_t {
    Or,           // |
    Xor,          // ^, also a MEM's middle after its name
    And,          // &
    ShiftLeft,    // << (SpinASM's rules: < too)
    ShiftRight,   // >> (SpinASM's rules: > too)
    Plus,         // +
    Minus,        // -
    Times,        // *
    Divide,       // /
    FloorDivide,  // //
    Power,        // **
    Invert,       // ~ and !
    Open,         // (
    Close,        // )
};

struct Token {
    TokenType type = TokenType::End;
    std::size_t column = 0;  // 1-based
    std::u16string text;     // as written
    std::u16string key;      // a name in upper case
    Op op = Op::Or;
    std::int64_t integer = 0;
    double real = 0;
    bool raw = false;
    DiagnosticCode bad = DiagnosticCode::UnexpectedCharacter;
    std::u16string suggestion;
};

// The most tokens a line may hold, far more than any statements need: a
// line of more is one bad token, so that a line's tokens take bounded memory.
inline constexpr std::size_t kMostTokens = 4096;

// The tokens of one line, ending in an End token whose column follows the
// last token (or is 1 for a line without any).
std::vector<Token> LexLine(std::u16string_view line, const Rules& rules);

// The values of a bad token's diagnostic.
std::vector<DiagnosticValue> BadValues(const Token& token);

}  // namespace tarvik::assembling
