// Header mode: a header whose bytes show that it was not saved the way it is
// read, a file that holds no declaration, and one that is no header at all
// (a program image, a photo).
#pragma once

#include <cstdint>

#include "finding_log.h"
#include "line_reader.h"

namespace tarvik {

class HeaderChecks {
public:
    explicit HeaderChecks(FindingLog& log) : log_(log) {}

    void OnLine(bool declaration) { declarations_ += declaration; }
    // namedBin: the input's name ends in .bin, as a program image's does.
    void OnEnd(const InputFacts& facts, bool namedBin);

    std::uint64_t declarations() const { return declarations_; }

private:
    FindingLog& log_;
    std::uint64_t declarations_ = 0;
};

}  // namespace tarvik
