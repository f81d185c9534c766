#include "text_sniffer.h"

#include <algorithm>

#include "text.h"

namespace tarvik {

void TextSniffer::Feed(const char* bytes, std::size_t size) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < size; ++i) {
        if (p[i] == 0) ++((size_ + i) % 2 == 0 ? evenNuls_ : oddNuls_);
        if (p[i] >= 0x80) ascii_ = false;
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
