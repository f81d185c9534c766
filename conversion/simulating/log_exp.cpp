#include <cmath>

#include "chip_conventions.h"

namespace tarvik::simulating::convention {

namespace {

// Half away from zero; no result comes within 10^-8 of a half.
Wide Nearest(double value) {
    return static_cast<Wide>(std::round(value));
}

}  // namespace

Word LogValue(Word acc) {
    if (acc == 0) return kMinWord;
    const double magnitude = std::abs(static_cast<double>(acc)) / 8388608.0;  // |ACC| / 2^23
    return static_cast<Word>(std::max<Wide>(kMinWord, Nearest(524288.0 * std::log2(magnitude))));
}

Word ExpValue(Word acc) {
    if (acc >= 0) return kMaxWord;
    return static_cast<Word>(Nearest(8388608.0 * std::exp2(static_cast<double>(acc) / 524288.0)));
}

}  // namespace tarvik::simulating::convention
