// The bank as a C header: for each program a comment line saying where it
// came from, then its array of rows.
#pragma once

#include <string>

#include "bank_image.h"

namespace tarvik {

// The bank as a C header: for each program a comment line saying where it
// came from, then its array of 128 rows.
std::u16string BankHeader(const BankImage& image);

}  // namespace tarvik
