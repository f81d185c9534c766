// The core's UTF-16 text as the Windows API's wide strings: both are UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace tarvik::shell {

inline std::wstring Wide(std::u16string_view text) {
    static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide text is UTF-16");
    return std::wstring(text.begin(), text.end());
}

}  // namespace tarvik::shell
