// A bank as Intel HEX the way the FV-1's own assembler writes it: one data
// record of 4 bytes (one instruction) a line, at its address, and the
// end-of-file record; lines end in CR LF.
#pragma once

#include <string>

#include "program_layout.h"

namespace tarvik {

std::string BankHex(const BankBytes& bytes);

}  // namespace tarvik
