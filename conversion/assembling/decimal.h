// Decimals and doubles both ways, as asfv1 (Python) reads and shows them:
// correctly rounded, whatever the locale says of the decimal point, and
// alike on every platform (the page's C++ library has no floating-point
// charconv).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvik::assembling {

// "D.DeD" read correctly rounded; beyond the doubles, infinity, or 0 for a
// tiny one, as Python reads them. Nothing for text that is no such number.
std::optional<double> ReadDouble(std::string_view text);

// The shortest decimal that reads back as the value, as std::to_chars writes
// it: "0.1", "1e-05", "2".
std::string ShortestDecimal(double value);

}  // namespace tarvik::assembling
