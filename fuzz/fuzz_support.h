// Helpers the fuzz targets share: an in-memory input with chosen read sizes and
// reading all lines of it.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "line_reader.h"
#include "memory_reader.h"

namespace tarvik::fuzz {

using test::MemoryReader;

struct Reading {
    bool started = false;
    std::vector<std::u16string> lines;

    bool operator==(const Reading&) const = default;
};

inline Reading ReadLines(ByteReader& source, ConversionMode mode, std::size_t chunkSize) {
    LineReader reader(source, mode, chunkSize);
    Reading reading;
    reading.started = reader.Start();
    if (!reading.started) return reading;
    std::u16string_view line;
    while (reader.ReadLine(line)) reading.lines.emplace_back(line);
    return reading;
}

inline Reading ReadLines(std::string_view bytes, ConversionMode mode) {
    MemoryReader source(bytes, {});
    return ReadLines(source, mode, LineReader::kDefaultChunkSize);
}

// Ends the run with a message when a property does not hold; libFuzzer keeps
// the input that did it.
inline void Check(bool holds, const char* property) {
    if (holds) return;
    std::fprintf(stderr, "property violated: %s\n", property);
    std::abort();
}

}  // namespace tarvik::fuzz
