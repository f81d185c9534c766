// The rules of a session the engine's parts share: how long a quiet line
// ends a frame, how often a request may go unanswered, and how far writes go
// ahead of the first one unconfirmed.
#pragma once

#include <chrono>
#include <cstddef>

#include "fv1_protocol.h"
#include "program_layout.h"

namespace tarvik::board::rules {

// Inside a frame, the line quiet for this long ends it: its start was not
// one, or a byte of it was lost. The board keeps the same rule.
constexpr std::chrono::milliseconds kFrameGap{fv1_protocol::kByteGapMs};

// A request unanswered this often while the board answers others: its
// answers go missing.
constexpr unsigned kMostUnanswered = 4;

// A write goes only within this many pages of the first one unconfirmed:
// the page the board writes, the one it holds ready and the one on its way.
// Three pages in a row touch at most two programs.
constexpr std::size_t kWritesAhead = 3;
static_assert(kWritesAhead <= kProgramBytes / fv1_protocol::kPageBytes + 1);

}  // namespace tarvik::board::rules
