// Conversions between the core's UTF-16 text and the system's own strings.
#pragma once

#include <string>
#include <string_view>

namespace tarvik {

// POSIX file names are bytes, normally UTF-8. Bytes that are not UTF-8 map to
// the lone surrogates U+DC80..U+DCFF and back, so every name survives the trip.
std::u16string FromUtf8Name(std::string_view bytes);
std::string ToUtf8Name(std::u16string_view text);

// Plain UTF-8 for messages; unpaired surrogates become U+FFFD.
std::string ToUtf8(std::u16string_view text);

}  // namespace tarvik
