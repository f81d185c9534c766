// The diagnostics of one source as the assembler finds them, and the values
// its expressions give.
#pragma once

#include <algorithm>
#include <utility>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "diagnostic.h"

namespace tarvik::assembling {

// Thrown once a mistake in a statement is reported: the rest of the line is
// passed over, and the next line is read.
struct Mistake {};

class Report {
public:
    // Far more than any source of 128 instructions holds; a file of junk
    // gives one error a line, and its count beyond these.
    static constexpr std::size_t kKept = 1000;

    void Add(Severity severity, DiagnosticCode code, std::size_t line, std::size_t column,
             std::vector<DiagnosticValue> values = {}) {
        if (severity == Severity::Error) ++errors_;
        if (kept_.size() < kKept) {
            kept_.push_back({severity, code, line, column, std::move(values)});
        } else {
            ++dropped_;
            lastLine_ = std::max(lastLine_, line);
        }
    }
    [[noreturn]] void Fail(DiagnosticCode code, std::size_t line, std::size_t column,
                           std::vector<DiagnosticValue> values = {}) {
        Add(Severity::Error, code, line, column, std::move(values));
        throw Mistake{};
    }

    std::size_t errors() const { return errors_; }

    // Every diagnostic in the order of its place; the count of those not
    // kept last.
    std::vector<Diagnostic> Take() {
        // Nearly in order already (a skip's target is checked at the end): an
        // insertion sort, which keeps diagnostics of one place in order.
        for (std::size_t i = 1; i < kept_.size(); ++i) {
            for (std::size_t j = i; j > 0 && Before(kept_[j], kept_[j - 1]); --j) {
                std::swap(kept_[j], kept_[j - 1]);
            }
        }
        if (dropped_ > 0) {
            kept_.push_back({errors_ > 0 ? Severity::Error : Severity::Warning,
                             DiagnosticCode::MoreDiagnostics,
                             lastLine_,
                             1,
                             {static_cast<std::int64_t>(dropped_)}});
        }
        return std::move(kept_);
    }

private:
    static bool Before(const Diagnostic& a, const Diagnostic& b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    }

    std::vector<Diagnostic> kept_;
    std::size_t errors_ = 0;
    std::size_t dropped_ = 0;
    std::size_t lastLine_ = 0;
};

// A value of an expression: an integer or a real, as in asfv1 (Python).
struct Value {
    bool real = false;
    std::int64_t integer = 0;
    double number = 0;  // when real
    // An integer with a hexadecimal or binary literal or a predefined name in
    // it: raw bits under SpinASM's rules too.
    bool raw = false;
    // The MEM block the value counts from (name ± whole numbers), or -1.
    int block = -1;
    // Made from a definition that failed, which was reported: used without
    // another word.
    bool failed = false;

    double AsDouble() const { return real ? number : static_cast<double>(integer); }
};

inline Value IntegerValue(std::int64_t integer, bool raw = false) {
    Value value;
    value.integer = integer;
    value.raw = raw;
    return value;
}

inline Value RealValue(double number) {
    Value value;
    value.real = true;
    value.number = number;
    return value;
}

}  // namespace tarvik::assembling
