/*
 * Encodes UTF-16 text in the thread's ANSI code page with WideCharToMultiByte, one piece at a
 * time, appending each piece's bytes to the output.
 */
#include <windows.h>

#include <algorithm>
#include <climits>
#include <utility>

#include "narrow_encoder.h"

namespace tarvik {

namespace {

class AnsiCodePageEncoder final : public NarrowEncoder {
public:
    void Encode(std::u16string_view text, std::string& out) override {
        out.clear();
        if (text.empty()) return;
        // On Windows wchar_t is a UTF-16 unit, so the text is handed over as it is.
        const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
        // Convert in pieces that the API's int lengths can take; a piece never
        // ends between the two halves of a surrogate pair.
        std::size_t done = 0;
        while (done < text.size()) {
            // INT_MAX / 4 keeps the unit count of a piece well within the int the API takes.
            std::size_t count = std::min<std::size_t>(text.size() - done, INT_MAX / 4);
            if (done + count < text.size() && text[done + count - 1] >= 0xD800 &&
                text[done + count - 1] <= 0xDBFF) {
                --count;
            }
            const int units = static_cast<int>(count);
            // The first call has no buffer and only measures the piece; the second writes exactly
            // that many bytes after what is already in out.
            const int size = WideCharToMultiByte(CP_THREAD_ACP, 0, wide + done, units, nullptr, 0,
                                                 nullptr, nullptr);
            const std::size_t start = out.size();
            out.resize(start + static_cast<std::size_t>(size));
            WideCharToMultiByte(CP_THREAD_ACP, 0, wide + done, units, out.data() + start, size,
                                nullptr, nullptr);
            done += count;
        }
    }
};

}  // namespace

std::unique_ptr<NarrowEncoder> MakeNativeNarrowEncoder() {
    return std::make_unique<AnsiCodePageEncoder>();
}

}  // namespace tarvik
