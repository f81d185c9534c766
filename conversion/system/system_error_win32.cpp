/*
 * Fetches the system's message for a Win32 error code, without its trailing line break and period.
 */
#include <windows.h>

#include <string>

#include "system_error.h"
#include "wide_text.h"

namespace tarvik {

std::u16string SystemErrorText(unsigned long code) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::u16string text = FromWide(std::wstring_view(buffer, length));
    LocalFree(buffer);
    // Strips from the end in any order, so a message ending in a period and CR LF loses all three.
    while (!text.empty() && (text.back() == u'\n' || text.back() == u'\r' || text.back() == u' ' ||
                             text.back() == u'.')) {
        text.pop_back();
    }
    return text;
}

}  // namespace tarvik
