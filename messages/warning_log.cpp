/*
 * Counts every warning of a file by kind but words only the first kShownPerKind of each;
 * Warnings() later sorts the worded ones by line and adds one "more" line for each kind that went
 * past the limit.
 */
#include "warning_log.h"

#include <algorithm>

namespace tarvik {

void WarningLog::Warn(WarningKind kind, std::size_t line, std::initializer_list<MessageArg> args) {
    ++total_;
    // The count rises before the test, so with kShownPerKind 3 the fourth warning of a kind (count
    // 4) is counted but never worded.
    if (++counts_[static_cast<std::size_t>(kind)] > kShownPerKind) return;
    shown_.push_back({kind, line, Words(WarningOf(kind).text, args)});
}

std::u16string WarningLog::Words(const Wording& wording,
                                 std::initializer_list<MessageArg> args) const {
    return FillIn(wording, language_, args);
}

std::vector<Warning> WarningLog::Warnings() const {
    std::vector<Warning> warnings = shown_;
    std::stable_sort(warnings.begin(), warnings.end(),
                     [](const Warning& a, const Warning& b) { return a.line < b.line; });
    for (std::size_t i = 0; i < kWarningKinds; ++i) {
        if (counts_[i] <= kShownPerKind) continue;
        const auto kind = static_cast<WarningKind>(i);
        warnings.push_back(
            {kind, 0, Words(WarningOf(kind).more, {counts_[i] - kShownPerKind, counts_[i]})});
    }
    return warnings;
}

}  // namespace tarvik
