// The warnings of one file as the checkers find them: a kind, a line and the
// values the warning carries, each of the type it stands for, so that a
// front end words it in its own language. The first few of each kind are
// kept whole, the rest counted.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "warning_kind.h"

namespace tarvik {

// A byte of the input or of the written header: 0x5C.
struct ByteValue {
    std::uint8_t value = 0;
    bool operator==(const ByteValue&) const = default;
};
// An Intel HEX record type as the record writes it: 03.
struct RecordType {
    std::uint8_t value = 0;
    bool operator==(const RecordType&) const = default;
};
// An address of a record: 0x0010, or 0x00010000 beyond 16 bits.
struct RecordAddress {
    std::uint64_t value = 0;
    bool operator==(const RecordAddress&) const = default;
};
// How far a record stands from where it belongs: forward (a gap) or back.
struct AddressStep {
    bool gap = false;
    std::uint64_t bytes = 0;
    bool operator==(const AddressStep&) const = default;
};
// One character of the written text (a surrogate pair too): U+00A5 '¥'.
struct Character {
    std::u16string text;
    bool operator==(const Character&) const = default;
};
// A count or a line number.
using FindingValue =
    std::variant<std::uint64_t, ByteValue, RecordType, RecordAddress, AddressStep, Character>;

struct Finding {
    WarningKind kind;
    std::size_t line;  // 1-based input line; 0 for the file as a whole
    std::vector<FindingValue> values;
    bool operator==(const Finding&) const = default;
};

// The findings of a kind beyond the shown ones.
struct FindingsBeyond {
    WarningKind kind;
    std::size_t beyond;  // not shown
    std::size_t all;
};

class FindingLog {
public:
    static constexpr std::size_t kShownPerKind = 3;

    // Counts a finding of the kind, and keeps it when it is among the shown
    // ones.
    void Add(WarningKind kind, std::size_t line, std::vector<FindingValue> values = {});

    std::size_t total() const { return total_; }
    // The shown findings: those of the whole file first, then the others in
    // the order of their lines.
    std::vector<Finding> Shown() const;
    // Each kind with findings beyond the shown ones, in the order of kinds.
    std::vector<FindingsBeyond> Beyond() const;

private:
    std::array<std::size_t, kWarningKinds> counts_{};
    std::vector<Finding> shown_;
    std::size_t total_ = 0;
};

}  // namespace tarvik
