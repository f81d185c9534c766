/*
 * Reads an input file as UTF-16 lines, taking bytes from a ByteReader in chunks and decoding them
 * as they arrive. HEX mode widens each byte to one unit; header mode starts as UTF-16LE and lets
 * Start switch to UTF-8 or refuse the input, going by its byte order mark. Fill decodes one chunk
 * at a time onto text_ and keeps the bytes of a cut-off character in bytes_ for the next chunk.
 * ReadLine cuts lines out of text_ and calls Fill until it finds a line end or the input has
 * ended. The bytes Start reads stay in bytes_ as carried bytes, so the first Fill decodes them
 * ahead of the first chunk.
 */
#include "line_reader.h"

#include <algorithm>
#include <cstring>

#include "find_unit.h"

namespace tarvik {

namespace {

// U+FFFD, the Unicode replacement character, stands for bytes that do not decode.
constexpr char16_t kReplacement = 0xFFFD;
constexpr char16_t kEndOfInput = 0x1A;

// Each byte becomes the unit of the same value, so 0xB5 reads as U+00B5; no byte is ever left
// over, hence the 0.
std::size_t DecodeBytes(const unsigned char* bytes, std::size_t size, std::u16string& out) {
    const std::size_t start = out.size();
    out.resize(start + size);
    std::copy(bytes, bytes + size, out.begin() + static_cast<std::ptrdiff_t>(start));
    return 0;
}

// Pairs bytes low byte first, so 41 00 reads as U+0041. An odd last byte is handed back to be
// carried into the next call, or written as one U+FFFD when no more input follows.
std::size_t DecodeUtf16Le(const unsigned char* bytes, std::size_t size, bool final,
                          std::u16string& out) {
    const std::size_t units = size / 2;
    const std::size_t start = out.size();
    out.resize(start + units);
    for (std::size_t i = 0; i < units; ++i) {
        out[start + i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    }
    const std::size_t odd = size % 2;
    if (odd != 0 && final) {
        out += kReplacement;
        return 0;
    }
    return odd;
}

// Returns the range the byte after the lead byte must lie in, or false when
// the byte cannot start a sequence. length is the whole sequence's length.
bool Utf8Lead(unsigned char lead, std::size_t& length, unsigned char& low, unsigned char& high) {
    low = 0x80;
    high = 0xBF;
    // C0 and C1 could only start overlong two-byte forms, so two-byte leads begin at C2.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After E0 the next byte must be A0..BF, or the three bytes would spell a code point that
        // fits in two.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // After F0 the next byte must be 90..BF, or the code point would fit in three bytes.
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        // Continuation bytes 80..BF and the bytes F5..FF start nothing.
        return false;
    }
    return true;
}

// Above U+FFFF the code point becomes a surrogate pair: U+1F600 minus 0x10000 is 0xF600, giving
// D800 + 0x3D = D83D and DC00 + 0x200 = DE00.
void AppendCodePoint(char32_t c, std::u16string& out) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
}

// Returns how many trailing bytes form a sequence cut off by the end of this chunk; the caller
// passes them again at the front of the next call. With final set, such a tail becomes U+FFFD
// instead.
std::size_t DecodeUtf8(const unsigned char* bytes, std::size_t size, bool final,
                       std::u16string& out) {
    std::size_t i = 0;
    while (i < size) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            out += lead;
            ++i;
            continue;
        }
        std::size_t length = 0;
        unsigned char low = 0, high = 0;
        if (!Utf8Lead(lead, length, low, high)) {
            out += kReplacement;
            ++i;
            continue;
        }
        // Count the bytes that continue the sequence correctly.
        std::size_t valid = 1;
        // Only the first continuation byte has the lead's narrowed range; every later one takes
        // 80..BF.
        while (valid < length && i + valid < size) {
            const unsigned char next = bytes[i + valid];
            if (next < low || next > high) break;
            low = 0x80;
            high = 0xBF;
            ++valid;
        }
        if (valid == length) {
            // The mask keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
            // four. For C3 A9 this gives 3 << 6 | 0x29 = 0xE9.
            char32_t c = lead & (0xFF >> (length + 1));
            for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (bytes[i + k] & 0x3F);
            AppendCodePoint(c, out);
        } else if (i + valid == size && !final) {
            return size - i;  // the sequence may go on in the next bytes
        } else {
            out += kReplacement;  // one replacement for the whole broken prefix
        }
        // Only the lead and its good continuations are consumed, so the byte that broke a sequence
        // is read again as a lead: E2 82 41 gives U+FFFD, then 'A'.
        i += valid;
    }
    return 0;
}

}  // namespace

// Returns the count of bytes at the end left undecoded, which the caller keeps and passes first on
// the next call.
std::size_t TextDecoder::Decode(const char* bytes, std::size_t size, bool final,
                                std::u16string& out) const {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes);
    switch (encoding_) {
        case InputEncoding::Bytes:
            return DecodeBytes(data, size, out);
        case InputEncoding::Utf16Le:
            return DecodeUtf16Le(data, size, final, out);
        case InputEncoding::Utf8:
            return DecodeUtf8(data, size, final, out);
    }
    return 0;
}

// Header input starts as UTF-16LE until Start looks for a mark. A chunk size of at least one keeps
// a zero from Read meaning only the end of input.
LineReader::LineReader(ByteReader& source, ConversionMode mode, std::size_t chunkSize)
    : source_(source),
      mode_(mode),
      decoder_(mode == ConversionMode::Hex ? InputEncoding::Bytes : InputEncoding::Utf16Le),
      chunkSize_(std::max<std::size_t>(chunkSize, 1)) {}

bool LineReader::Start() {
    if (mode_ == ConversionMode::Hex) return true;

    // The first bytes of a header decide how the rest is decoded.
    bytes_.resize(std::max<std::size_t>(chunkSize_, 3) + 3);
    // Read may return fewer bytes than asked for, so it is called until three bytes are in or it
    // returns nothing; bytes_ already holds at least six, enough for the mark and a chunk.
    while (carried_ < 3) {
        const std::size_t count = source_.Read(bytes_.data() + carried_, 3 - carried_);
        if (count == 0) break;
        carried_ += count;
    }
    const auto* start = reinterpret_cast<const unsigned char*>(bytes_.data());
    std::size_t mark = 0;
    // The big-endian mark FE FF is refused, since only little-endian UTF-16 is decoded.
    if (carried_ >= 2 && start[0] == 0xFE && start[1] == 0xFF) return false;
    if (carried_ >= 2 && start[0] == 0xFF && start[1] == 0xFE) {
        mark = 2;
    } else if (carried_ >= 3 && start[0] == 0xEF && start[1] == 0xBB && start[2] == 0xBF) {
        mark = 3;
        decoder_ = TextDecoder(InputEncoding::Utf8);
    }
    // The memmove drops only the mark; without one, all bytes read stay as carried bytes and are
    // decoded as UTF-16LE.
    skippedMark_ = mark != 0;
    std::memmove(bytes_.data(), bytes_.data() + mark, carried_ - mark);
    carried_ -= mark;
    return true;
}

// The line is a view into text_, valid only until the next call, which may erase or grow text_. A
// last line without LF is returned too, but an input ending in LF gives no empty line after it:
// "a\n" reads as one line.
bool LineReader::ReadLine(std::u16string_view& line) {
    for (;;) {
        const std::size_t lineEnd = FindUnit(text_, u'\n', scanned_);
        if (lineEnd != std::u16string::npos) {
            // CR LF reads as LF; any other CR is an ordinary character.
            const bool crlf = lineEnd > lineStart_ && text_[lineEnd - 1] == u'\r';
            // The bool crlf takes off one unit: "ab\r\n" gives "ab", while "ab\r" ending the input
            // keeps its CR.
            line = std::u16string_view(text_).substr(lineStart_, lineEnd - lineStart_ - crlf);
            lineStart_ = scanned_ = lineEnd + 1;
            return true;
        }
        // scanned_ keeps the next search from rescanning text already known to hold no LF.
        scanned_ = text_.size();
        if (ended_) {
            if (lineStart_ == text_.size()) return false;
            line = std::u16string_view(text_).substr(lineStart_);
            lineStart_ = scanned_ = text_.size();
            return true;
        }
        // Drop the lines already handed out before reading more.
        text_.erase(0, lineStart_);
        // Offsets move down with the erase, so text_ holds only the unfinished line while more is
        // read.
        scanned_ -= lineStart_;
        lineStart_ = 0;
        Fill();
    }
}

void LineReader::Fill() {
    // Room for the carried bytes plus a full chunk behind them.
    if (bytes_.size() < carried_ + chunkSize_) bytes_.resize(carried_ + chunkSize_);
    const std::size_t count = source_.Read(bytes_.data() + carried_, chunkSize_);
    // A read of zero bytes is the end of input, which lets the decoder turn a cut-off tail into
    // U+FFFD.
    const bool final = count == 0;
    const std::size_t available = carried_ + count;

    const std::size_t from = text_.size();
    const std::size_t undecoded = decoder_.Decode(bytes_.data(), available, final, text_);
    // The undecoded tail moves to the front of bytes_, and the next Read appends after it.
    std::memmove(bytes_.data(), bytes_.data() + available - undecoded, undecoded);
    carried_ = undecoded;

    // Ctrl-Z ends the input: it and everything after it are not read.
    const std::size_t endOfInput = FindUnit(text_, kEndOfInput, from);
    if (endOfInput != std::u16string::npos) text_.resize(endOfInput);
    // Once ended_ is set ReadLine calls Fill no more, so nothing past a Ctrl-Z is read. The search
    // starts at `from` because older text was already checked.
    ended_ = final || endOfInput != std::u16string::npos;
}

}  // namespace tarvik
