// The warnings of one file: the first few of each kind in full, the rest
// counted.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include "language.h"
#include "message_format.h"
#include "warning_table.h"

namespace tarvik {

struct Warning {
    WarningKind kind;
    std::size_t line;  // 1-based input line; 0 for the file as a whole
    std::u16string text;
};

class WarningLog {
public:
    static constexpr std::size_t kShownPerKind = 3;

    explicit WarningLog(Language language) : language_(language) {}

    // Counts a warning of the kind, and words it when it is among the shown
    // ones.
    void Warn(WarningKind kind, std::size_t line, std::initializer_list<MessageArg> args = {});
    // A part of a warning, in the log's language.
    std::u16string Words(const Wording& wording, std::initializer_list<MessageArg> args) const;

    std::size_t total() const { return total_; }
    // The shown warnings: those of the whole file first, then the others in
    // the order of their lines, then one line per kind with the warnings
    // beyond the shown ones ("N more ...", line 0).
    std::vector<Warning> Warnings() const;

private:
    Language language_;
    std::array<std::size_t, kWarningKinds> counts_{};
    std::vector<Warning> shown_;
    std::size_t total_ = 0;
};

}  // namespace tarvik
