// Judging from its bytes how a header without byte-order mark was saved, and
// whether it is text at all. Such a header is read as UTF-16LE; a file saved
// otherwise comes out as one line of mojibake.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarvik {

enum class TextLook {
    AsRead,      // UTF-16LE, as it is read (or nothing to judge)
    SingleByte,  // no NUL byte at all and not UTF-8: ASCII or a legacy code page
    Utf8,        // no NUL byte at all and well-formed UTF-8 beyond ASCII
    Utf16Be,     // NUL bytes mostly where UTF-16BE puts them, first of a pair
    NotText,     // control characters read either way: a program image, a photo
};

// Takes the bytes of a whole file, in pieces, from its first byte on.
class TextSniffer {
public:
    void Feed(const char* bytes, std::size_t size);
    TextLook Verdict() const;

private:
    std::uint64_t size_ = 0;
    std::uint64_t evenNuls_ = 0;  // NUL bytes at even offsets: UTF-16BE ASCII
    std::uint64_t oddNuls_ = 0;   // NUL bytes at odd offsets: UTF-16LE ASCII
    bool ascii_ = true;           // every byte below 0x80
    bool utf8_ = true;            // well-formed UTF-8 so far
    // Control characters that no text holds (NUL, and C0 codes but blanks,
    // line ends, Ctrl-Z and ESC): as bytes, and as UTF-16LE code units.
    std::uint64_t controlBytes_ = 0;
    std::uint64_t controlUnits_ = 0;
    unsigned char low_ = 0;  // the first byte of a UTF-16LE code unit cut by the piece's end
    unsigned char pending_[4] = {};  // the start of a UTF-8 sequence cut by the piece's end
    std::size_t pendingSize_ = 0;
};

}  // namespace tarvik
