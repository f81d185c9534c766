// Windows' wide text is UTF-16 too: the same units as the core's text, another
// type. Windows only.
#pragma once

#include <string>
#include <string_view>

namespace tarvik {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide text is UTF-16");

inline std::wstring_view WideView(std::u16string_view text) {
    return {reinterpret_cast<const wchar_t*>(text.data()), text.size()};
}
inline std::wstring Wide(std::u16string_view text) {
    return std::wstring(WideView(text));
}
inline std::u16string FromWide(std::wstring_view text) {
    return {reinterpret_cast<const char16_t*>(text.data()), text.size()};
}

// The longest path tarvik takes on Windows: without long-path support the
// system takes at most MAX_PATH - 1 characters, what a buffer of 260 holds
// with its terminator. Longer paths are refused whole, never cut short.
inline constexpr std::size_t kMaxPathLength = 259;

}  // namespace tarvik
