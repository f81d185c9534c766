// The statements of a source (instructions, targets, EQU and MEM) read in
// one pass; skips find their targets at the end.
#pragma once

#include <cstddef>

#include "assembler.h"

namespace tarvik::assembling {

struct AssemblyOptions {
    // The index of the first instruction.
    std::size_t firstIndex = 0;
    // Targets named outside the source, as a listing's labels are; none:
    // the source's own.
    const TargetIndex* targets = nullptr;
};

Program AssembleLines(LineSource& lines, const Rules& rules, const AssemblyOptions& options);

}  // namespace tarvik::assembling
