// An operand's value into its field's bits, as the rule set reads each kind
// of field: registers and counts whole, coefficients as fixed-point reals
// (or raw bits), delay addresses as addresses or fractions of the memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "expression.h"
#include "fv1_instruction_set.h"

namespace tarvik::assembling {

// Where an operand stands, where its diagnostics go, and the MEM blocks its
// addresses may count from.
struct OperandPlace {
    Report& report;
    std::size_t line;
    std::size_t column;
    const std::vector<Block>& blocks;
};

Format FormatOf(const listing::instruction_set::Field& field);

// The field's bits for the value. A value that does not fit is reported and
// gives 0, as does, without a word, a value whose mistake was reported
// already.
std::uint32_t FieldBits(const listing::instruction_set::Field& field, const Value& value,
                        const Rules& rules, const OperandPlace& place);

}  // namespace tarvik::assembling
