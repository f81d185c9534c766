/*
 * Converts UTF-16 text to the thread's ANSI code page with WideCharToMultiByte, one piece at a
 * time, and records the first system failure for TakeFailure.
 */
#include <windows.h>

#include <algorithm>
#include <climits>

#include "narrow_encoder.h"
#include "text.h"
#include "wide_text.h"

namespace tarvik {

namespace {

class AnsiCodePageEncoder final : public NarrowEncoder {
public:
    void Append(std::u16string_view text, std::string& out) override {
        const std::wstring_view wide = WideView(text);
        // Convert in pieces that the API's int lengths can take; a piece never
        // ends between the two halves of a surrogate pair.
        std::size_t done = 0;
        while (done < wide.size()) {
            // A limit of INT_MAX / 4 units keeps the unit count, and room for several output bytes
            // per unit, within int.
            std::size_t count = std::min<std::size_t>(wide.size() - done, INT_MAX / 4);
            if (done + count < wide.size() && IsHighSurrogate(text[done + count - 1])) --count;
            const int units = static_cast<int>(count);
            // A first call with no buffer gives the byte count, and the second fills the space
            // made for it; if its count differs, the piece is dropped.
            const int size = WideCharToMultiByte(CP_THREAD_ACP, 0, wide.data() + done, units,
                                                 nullptr, 0, nullptr, nullptr);
            const std::size_t start = out.size();
            if (size > 0) {
                out.resize(start + static_cast<std::size_t>(size));
                if (WideCharToMultiByte(CP_THREAD_ACP, 0, wide.data() + done, units,
                                        out.data() + start, size, nullptr, nullptr) != size) {
                    out.resize(start);
                }
            }
            // A piece that added nothing is left out and reported; Failed keeps only the first
            // cause.
            if (out.size() == start) Failed(Cause::OfSystem(GetLastError()));
            done += count;
        }
    }
};

}  // namespace

std::unique_ptr<NarrowEncoder> MakeNativeNarrowEncoder() {
    return std::make_unique<AnsiCodePageEncoder>();
}

}  // namespace tarvik
