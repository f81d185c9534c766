// A count of work done (bytes written, frames simulated) as a bar on standard
// error, redrawn in place; only where standard error is a terminal. It fits
// the terminal's width, one column to spare so that the line never wraps, and
// is drawn again when the width changes. The cursor waits at the line's
// start, where whatever the terminal echoes (^C) lands on the bar and goes
// with it.
#pragma once

#include <cstddef>

#include "messages.h"
#include "options.h"
#include "surroundings.h"

namespace tarvik::cli {

class ProgressBar {
public:
    // Drawn unless -q asked for quiet or standard error is no terminal; the
    // count in the words of `count` ({0} done, {1} to do).
    ProgressBar(const Surroundings& surroundings, const Options& options, Message count);
    ~ProgressBar() { Clear(); }
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void Show(std::size_t done, std::size_t total);

    // Takes the bar off the line, so that what follows starts clean.
    void Clear();

private:
    static constexpr std::size_t kCells = 32;
    static constexpr std::size_t kUnknownColumns = 80;
    Console& console_;
    const Terminal& terminal_;
    Language language_;
    Message count_;
    bool shown_;
    std::size_t filled_ = kCells + 1;
    std::size_t room_ = 0;
    std::size_t drawn_ = 0;  // columns the line on the terminal holds
};

}  // namespace tarvik::cli
