// Names and what they stand for, kept in order: found by a view of the name,
// without a copy of it.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvik::assembling {

template <class Meaning>
class NameTable {
public:
    const Meaning* Find(std::u16string_view name) const {
        const auto at = LowerBound(name);
        return at != entries_.end() && at->first == name ? &at->second : nullptr;
    }
    void Set(std::u16string_view name, const Meaning& meaning) {
        const auto at = LowerBound(name);
        if (at != entries_.end() && at->first == name) {
            entries_[static_cast<std::size_t>(at - entries_.begin())].second = meaning;
        } else {
            entries_.insert(at, {std::u16string(name), meaning});
        }
    }

private:
    using Entry = std::pair<std::u16string, Meaning>;
    typename std::vector<Entry>::const_iterator LowerBound(std::u16string_view name) const {
        return std::lower_bound(entries_.begin(), entries_.end(), name,
                                [](const Entry& entry, std::u16string_view key) {
                                    return std::u16string_view(entry.first) < key;
                                });
    }

    std::vector<Entry> entries_;
};

}  // namespace tarvik::assembling
