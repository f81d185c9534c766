// Operand expressions, evaluated as asfv1 evaluates them (Python's integers
// and IEEE doubles), loosest first: | ^ & (<< >>) (+ -) (* / //), the unary
// - + ~ ! and INT, then **. The names they use and the MEM blocks they count
// from are the symbol table's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dialect.h"
#include "name_table.h"
#include "report.h"
#include "source_lexer.h"

namespace tarvik::assembling {

// Whether the name is one of the FV-1's mnemonics (RAW included).
bool IsMnemonic(std::u16string_view key);

// A MEM block: where it starts and how long it is.
struct Block {
    std::u16string name;
    std::int64_t start = 0;
    std::int64_t length = 0;
};

// What the names of a source stand for: the predefined ones, then EQU and
// MEM (NAME, NAME^ and NAME#) in the order they stand.
class SymbolTable {
public:
    explicit SymbolTable(const Rules& rules);

    struct Definition {
        Value value;
        std::size_t line = 0;  // 0: predefined
    };
    const Definition* Find(std::u16string_view key) const;
    void Define(const std::u16string& key, const Value& value, std::size_t line);

    std::vector<Block> blocks;

    using Names = NameTable<Definition>;

private:
    const Names& predefined_;
    Names names_;
};

// Reads one expression from tokens[at] on, leaving `at` after it. A mistake
// is reported on `line` and thrown as Mistake.
Value ReadExpression(const std::vector<Token>& tokens, std::size_t& at, const SymbolTable& symbols,
                     const Rules& rules, Report& report, std::size_t line);

// Python's round(): to the nearest whole number, ties to even.
double RoundHalfEven(double value);

}  // namespace tarvik::assembling
