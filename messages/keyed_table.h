// Tables keyed by a code: each row names the code it belongs to, and a check
// at compile time makes sure every row stands at its code's index. A row out
// of place, missing or extra does not compile, so two rows that take the same
// arguments cannot be swapped unnoticed.
#pragma once

#include <array>
#include <cstddef>

#include "language.h"

namespace tarvik {

template <class Code, class Entry = Wording>
struct Row {
    Code code;
    Entry words;
};

// Whether every row stands at the index of its code, one for each code.
template <class Code, class Entry, std::size_t N>
constexpr bool IndexedByCode(const std::array<Row<Code, Entry>, N>& rows) {
    for (std::size_t i = 0; i < N; ++i) {
        if (static_cast<std::size_t>(rows[i].code) != i) return false;
    }
    return N == static_cast<std::size_t>(Code::Count);
}

// The row of a code in a table that IndexedByCode holds for.
template <class Code, class Entry, std::size_t N>
constexpr const Entry& WordsOf(const std::array<Row<Code, Entry>, N>& rows, Code code) {
    return rows[static_cast<std::size_t>(code)].words;
}

}  // namespace tarvik
