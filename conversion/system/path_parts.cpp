/*
 * Splits a path by taking off a drive, then the directory up to the last separator, then the
 * extension from the last dot of what remains. HasExtension compares with case folded for ASCII
 * letters only.
 */
#include "path_parts.h"

#include <algorithm>

namespace tarvik {

PathParts SplitPath(std::u16string_view path, PathStyle style) {
    PathParts parts;
    std::u16string_view rest = path;
    std::u16string_view separators = u"/";
    if (style == PathStyle::Windows) {
        separators = u"\\/";
        if (rest.size() >= 2 && rest[1] == u':') {
            parts.drive = rest.substr(0, 2);
            rest.remove_prefix(2);
        }
    }
    // The dot is searched for only after the directory is removed: "C:\a.b\c.tar.gz" gives "C:",
    // "\a.b\", "c.tar" and ".gz".
    const std::size_t lastSeparator = rest.find_last_of(separators);
    if (lastSeparator != std::u16string_view::npos) {
        parts.directory = rest.substr(0, lastSeparator + 1);
        rest.remove_prefix(lastSeparator + 1);
    }
    const std::size_t dot = rest.rfind(u'.');
    if (dot != std::u16string_view::npos) {
        parts.extension = rest.substr(dot);
        rest.remove_suffix(rest.size() - dot);
    }
    parts.name = rest;
    return parts;
}

bool HasExtension(std::u16string_view extension, std::u16string_view lower) {
    return std::equal(extension.begin(), extension.end(), lower.begin(), lower.end(),
                      [](char16_t c, char16_t l) {
                          // Only the extension is lowered, so `lower` must already be lower case,
                          // and the two lengths must match.
                          if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
                          return c == l;
                      });
}

}  // namespace tarvik
