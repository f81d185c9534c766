/*
 * Merges bytes into a trailing Send step, so sends in a row become one write.
 */
#include "line_job.h"

namespace tarvik::board {

void AddSend(LineSteps& steps, std::span<const std::uint8_t> bytes) {
    // Empty bytes add no step.
    if (bytes.empty()) return;
    if (steps.empty() || !std::holds_alternative<line_step::Send>(steps.back())) {
        steps.emplace_back(line_step::Send{});
    }
    auto& send = std::get<line_step::Send>(steps.back()).bytes;
    send.insert(send.end(), bytes.begin(), bytes.end());
}

}  // namespace tarvik::board
