// The reals of FV-1 source (coefficients in their signed fixed-point formats)
// as decimals that every FV-1 assembler reads back to the same bits. The
// assemblers read a decimal as a double and scale it by 2^fraction; then one
// rounds to nearest (asfv1) and the other truncates toward zero (SpinASM). A
// decimal whose magnitude times 2^fraction lies in [|v|, |v| + 1/2) gives the
// field's value v both ways; the largest positive value must be written
// exactly, as anything above it is out of range.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fv1_instruction_set.h"

namespace tarvik::listing {

// A whole number in decimal digits, and back: nothing for text that is not
// 1 to `most` digits.
std::string Decimal(std::uint64_t value);
std::optional<std::uint64_t> ReadDecimal(std::string_view text, std::size_t most);

// The field's bits as the shortest decimal that both ways of reading give
// back, and of those with as many places the one nearest to the value (so
// the least of them in magnitude): 0.001 for 16/16384, 0.69996 for
// 11468/16384, -2.0, 1.99993896484375 (the largest S1.14 value).
std::string RealText(std::uint32_t bits, const instruction_set::Field& field);

// The field's value exactly: 0.0009765625 for 16/16384.
std::string ExactDecimal(std::uint32_t bits, unsigned width, unsigned fraction);

// A decimal as both ways read it, as field bits; nothing where the two would
// differ (or a double could tip the result), where it is out of the field's
// range, or for text that is not "[-]D.D…" with up to two digits before the
// point.
std::optional<std::uint32_t> ReadReal(std::string_view text, const instruction_set::Field& field);

}  // namespace tarvik::listing
