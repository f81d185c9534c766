/*
 * Turns a Windows error code into the system's message as UTF-16, trimmed of trailing line breaks,
 * spaces and periods, or into "error N" when no text remains.
 */
#include "win32_error.h"

namespace tarvik {

std::u16string SystemErrorText(DWORD error) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::u16string text(buffer, buffer + length);
    LocalFree(buffer);
    while (!text.empty() && (text.back() == u'\n' || text.back() == u'\r' || text.back() == u' ' ||
                             text.back() == u'.')) {
        text.pop_back();
    }
    if (text.empty())
        text = u"error " + [&] {
            std::u16string digits;
            // Digits go in front, most significant last; the test after the insert makes error 0
            // give "0".
            for (DWORD value = error;; value /= 10) {
                digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
                if (value < 10) break;
            }
            return digits;
        }();
    return text;
}

}  // namespace tarvik
