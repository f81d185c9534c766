#include "text_sniffer.h"

#include <algorithm>

#include "text.h"

namespace tarvik {

namespace {

// A character below the blank that text does not hold: TAB, LF, VT, FF, CR,
// Ctrl-Z and ESC are text.
bool IsControl(unsigned char c) {
    return c < 0x20 && !(c >= 0x09 && c <= 0x0D) && c != 0x1A && c != 0x1B;
}

}  // namespace

void TextSniffer::Feed(const char* bytes, std::size_t size) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < size; ++i) {
        const bool even = (size_ + i) % 2 == 0;
        if (p[i] == 0) ++(even ? evenNuls_ : oddNuls_);
        if (p[i] >= 0x80) ascii_ = false;
        if (IsControl(p[i])) ++controlBytes_;
        if (even) {
            low_ = p[i];
        } else if (p[i] == 0 && IsControl(low_)) {
            ++controlUnits_;
        }
    }
    size_ += size;
    if (!utf8_ || ascii_) return;

    // Whole UTF-8 sequences only: a sequence cut by the piece's end waits in
    // pending_ for the rest of its bytes.
    std::size_t i = 0;
    while (pendingSize_ > 0 && i < size) {
        pending_[pendingSize_++] = p[i++];
        const Utf8Step step = DecodeUtf8(pending_, pendingSize_);
        if (step.kind == Utf8Step::Kind::Ill) utf8_ = false;
        if (step.kind != Utf8Step::Kind::Incomplete) pendingSize_ = 0;
        if (!utf8_) return;
    }
    while (i < size) {
        const Utf8Step step = DecodeUtf8(p + i, size - i);
        if (step.kind == Utf8Step::Kind::Ill) {
            utf8_ = false;
            return;
        }
        if (step.kind == Utf8Step::Kind::Incomplete) {
            std::copy(p + i, p + size, pending_);
            pendingSize_ = size - i;
            return;
        }
        i += step.length;
    }
}

TextLook TextSniffer::Verdict() const {
    if (size_ == 0) return TextLook::AsRead;
    if (controlBytes_ > 0 && controlUnits_ > 0) return TextLook::NotText;
    // Every line end of UTF-16 text holds a NUL byte; text without any is
    // single-byte text, or UTF-8.
    if (evenNuls_ == 0 && oddNuls_ == 0) {
        return !ascii_ && utf8_ && pendingSize_ == 0 ? TextLook::Utf8 : TextLook::SingleByte;
    }
    // ASCII characters put their NUL byte second in UTF-16LE, first in UTF-16BE.
    if (evenNuls_ > 2 * oddNuls_) return TextLook::Utf16Be;
    return TextLook::AsRead;
}

}  // namespace tarvik
