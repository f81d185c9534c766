/*
 * Counts every finding, per kind and in total, but keeps only the first kShownPerKind of each kind
 * in arrival order.
 */
#include "finding_log.h"

#include <algorithm>
#include <utility>

namespace tarvik {

void FindingLog::Add(WarningKind kind, std::size_t line, std::vector<FindingValue> values) {
    ++total_;
    // The count rises even when the finding is not kept: a fourth of a kind is counted, not
    // stored.
    if (++counts_[static_cast<std::size_t>(kind)] > kShownPerKind) return;
    shown_.push_back({kind, line, std::move(values)});
}

std::vector<Finding> FindingLog::Shown() const {
    std::vector<Finding> findings = shown_;
    std::stable_sort(findings.begin(), findings.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    return findings;
}

std::vector<FindingsBeyond> FindingLog::Beyond() const {
    std::vector<FindingsBeyond> beyond;
    for (std::size_t i = 0; i < kWarningKinds; ++i) {
        if (counts_[i] > kShownPerKind) {
            beyond.push_back({static_cast<WarningKind>(i), counts_[i] - kShownPerKind, counts_[i]});
        }
    }
    return beyond;
}

}  // namespace tarvik
