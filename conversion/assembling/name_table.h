// Names and what they stand for: found by a view of the name, without a
// copy of it; a name set again keeps its place.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace tarvik::assembling {

template <class Meaning>
class NameTable {
public:
    const Meaning* Find(std::u16string_view name) const {
        const auto at = entries_.find(name);
        return at != entries_.end() ? &at->second : nullptr;
    }
    void Set(std::u16string_view name, const Meaning& meaning) {
        const auto at = entries_.find(name);
        if (at != entries_.end()) {
            at->second = meaning;
        } else {
            entries_.emplace(std::u16string(name), meaning);
        }
    }

private:
    // A tree, so that a source of many names takes no longer than their
    // count times its depth to read.
    std::map<std::u16string, Meaning, std::less<>> entries_;
};

}  // namespace tarvik::assembling
