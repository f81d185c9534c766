// Helpers the fuzz targets share: an in-memory input with chosen read sizes and
// reading all lines of it.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "line_reader.h"
#include "memory_reader.h"

namespace tarvik::fuzz {

using test::MemoryReader;

using test::Reading;
using test::ReadLines;

inline Reading ReadLines(std::string_view bytes, ConversionMode mode) {
    return ReadLines(std::make_unique<MemoryReader>(bytes, std::vector<std::size_t>{}), mode,
                     LineReader::kDefaultChunkSize);
}

// Ends the run with a message when a property does not hold; libFuzzer keeps
// the input that did it.
inline void Check(bool holds, const char* property) {
    if (holds) return;
    std::fprintf(stderr, "property violated: %s\n", property);
    std::abort();
}

}  // namespace tarvik::fuzz
