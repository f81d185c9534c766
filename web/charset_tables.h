// The code page tables of the page's encoder, made at build time from the
// system's iconv by make_charset_tables.py.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarvik::web {

// Runs of consecutive codes, one after another: the first code, the length
// n, then the n characters (UTF-16 units) that become those codes. A code
// above 0xFF is two bytes, the high one first.
struct CharsetRuns {
    const std::uint16_t* numbers;
    std::size_t size;
};

extern const CharsetRuns kCp932Table;
extern const CharsetRuns kCp1252Table;

}  // namespace tarvik::web
