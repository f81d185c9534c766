/*
 * Turns a ByteReader's bytes into lines of UTF-16 text. In header mode, Start picks the decoding
 * from a byte-order mark or from the first bytes, while HEX mode keeps each byte as one character.
 * ReadLine takes lines from text_ and calls Fill to read and decode another chunk whenever no LF
 * is buffered. Bytes that a decoder cannot finish yet are carried into the next chunk. A
 * handed-out line is a view into text_ that may change with the next ReadLine, and facts reports
 * the encoding and the lines that hold a CR.
 */
#include "line_reader.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "find_unit.h"
#include "text.h"

namespace tarvik {

namespace {

constexpr char16_t kEndOfInput = 0x1A;

// Each byte becomes one character of the same value, so nothing is ever held back.
std::size_t DecodeBytes(const unsigned char* bytes, std::size_t size, std::u16string& out) {
    const std::size_t start = out.size();
    out.resize(start + size);
    std::copy(bytes, bytes + size, out.begin() + static_cast<std::ptrdiff_t>(start));
    return 0;
}

std::size_t DecodeUtf16(const unsigned char* bytes, std::size_t size, bool final,
                        bool bigEndian, std::u16string& out) {
    const std::size_t units = size / 2;
    const std::size_t start = out.size();
    const std::size_t low = bigEndian ? 1 : 0;
    out.resize(start + units);
    for (std::size_t i = 0; i < units; ++i) {
        // low selects the byte order: big-endian bytes 00 41 give 0x0041 with low = 1.
        out[start + i] = static_cast<char16_t>(bytes[2 * i + low] | (bytes[2 * i + 1 - low] << 8));
    }
    const std::size_t odd = size % 2;
    // An odd last byte is carried to the next chunk, or becomes a replacement character at the end
    // of input.
    if (odd != 0 && final) {
        out += kReplacementCharacter;
        return 0;
    }
    return odd;
}

std::size_t DecodeUtf8Text(const unsigned char* bytes, std::size_t size, bool final,
                           std::u16string& out) {
    for (std::size_t i = 0; i < size;) {
        if (bytes[i] < 0x80) {
            out += bytes[i++];
            continue;
        }
        const Utf8Step step = DecodeUtf8(bytes + i, size - i);
        // A sequence cut off by the chunk's end is returned as undecoded bytes, unless the input
        // has ended.
        if (step.kind == Utf8Step::Kind::Incomplete && !final) return size - i;
        if (step.kind == Utf8Step::Kind::Character) {
            AppendUtf16(step.codePoint, out);
        } else {
            out += kReplacementCharacter;  // one for the whole broken sequence
        }
        i += step.length;
    }
    return 0;
}

}  // namespace

std::size_t TextDecoder::Decode(const char* bytes, std::size_t size, bool final,
                                std::u16string& out) const {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes);
    switch (encoding_) {
        case InputEncoding::Bytes:
            return DecodeBytes(data, size, out);
        case InputEncoding::Utf16Le:
            return DecodeUtf16(data, size, final, false, out);
        case InputEncoding::Utf16Be:
            return DecodeUtf16(data, size, final, true, out);
        case InputEncoding::Utf8:
            return DecodeUtf8Text(data, size, final, out);
    }
    return 0;
}

// HEX mode reads raw bytes and cuts lines at kMaxHexLineLength. Header mode starts as UTF-16LE
// with no length limit. The chunk size is at least 1.
LineReader::LineReader(std::unique_ptr<ByteReader> source, ConversionMode mode,
                       std::size_t chunkSize)
    : source_(std::move(source)),
      decoder_(mode == ConversionMode::Hex ? InputEncoding::Bytes : InputEncoding::Utf16Le),
      maxLine_(mode == ConversionMode::Hex ? kMaxHexLineLength
                                           : std::numeric_limits<std::size_t>::max()),
      chunkSize_(std::max<std::size_t>(chunkSize, 1)) {}

bool LineReader::Start() {
    if (decoder_.encoding() == InputEncoding::Bytes) return true;

    // The first bytes of a header decide how the rest is decoded.
    bytes_.resize(std::max<std::size_t>(chunkSize_, 3) + 3);
    while (carried_ < 3) {
        const std::size_t count = source_->Read(bytes_.data() + carried_, 3 - carried_);
        if (count == 0) break;
        carried_ += count;
    }
    const auto* start = reinterpret_cast<const unsigned char*>(bytes_.data());
    std::size_t mark = 0;
    // FE FF means big-endian UTF-16, which is accepted only with sourceText_; otherwise Start
    // fails.
    if (carried_ >= 2 && start[0] == 0xFE && start[1] == 0xFF) {
        if (!sourceText_) return false;
        mark = 2;
        decoder_ = TextDecoder(InputEncoding::Utf16Be);
    } else if (carried_ >= 2 && start[0] == 0xFF && start[1] == 0xFE) {
        mark = 2;
    } else if (carried_ >= 3 && start[0] == 0xEF && start[1] == 0xBB && start[2] == 0xBF) {
        mark = 3;
        decoder_ = TextDecoder(InputEncoding::Utf8);
    } else if (judgeUnmarked_ && !(carried_ >= 1 && start[0] == 0) &&
               !(carried_ >= 2 && start[1] == 0)) {
        // This branch runs only with judgeUnmarked_ and no zero among the first two bytes. A zero
        // there, as the "A" of UTF-16LE gives 41 00, keeps UTF-16LE.
        decoder_ = TextDecoder(sourceText_ ? InputEncoding::Utf8 : InputEncoding::Bytes);
    }
    markSkipped_ = mark != 0;
    sniffing_ = watched_ && !markSkipped_;
    // The mark is removed, and the rest of the bytes are decoded with the first chunk.
    std::memmove(bytes_.data(), bytes_.data() + mark, carried_ - mark);
    carried_ -= mark;
    Sniff(bytes_.data(), carried_);
    return true;
}

bool LineReader::ReadLine(std::u16string_view& line) {
    for (;;) {
        std::size_t lineEnd = FindUnit(text_, u'\n', scanned_);
        if (cut_ && text_.size() > lineStart_ + maxLine_) {
            // Drop what follows the kept start of a cut line, up to its LF.
            const std::size_t keep = lineStart_ + maxLine_;
            const std::size_t stop = lineEnd == std::u16string::npos ? text_.size() : lineEnd;
            text_.erase(keep, stop - keep);
            if (lineEnd != std::u16string::npos) lineEnd = keep;
        }
        if (lineEnd != std::u16string::npos) {
            // CR LF reads as LF; any other CR is an ordinary character.
            const bool crlf = !cut_ && lineEnd > lineStart_ && text_[lineEnd - 1] == u'\r';
            Hand(line, lineStart_, lineEnd - lineStart_ - crlf);
            lineStart_ = scanned_ = lineEnd + 1;
            return true;
        }
        scanned_ = text_.size();
        if (ended_) {
            // Input ending right after an LF yields no extra empty line.
            if (lineStart_ == text_.size()) return false;
            Hand(line, lineStart_, text_.size() - lineStart_);
            lineStart_ = scanned_ = text_.size();
            return true;
        }
        if (piece_ > 0 && text_.size() - lineStart_ > piece_) {
            // The text after the piece is not an LF, so a CR ending it is an
            // ordinary character; a surrogate pair stays whole.
            std::size_t length = piece_;
            // A piece never ends on a high surrogate. If the last of piece_ characters is one,
            // piece_ - 1 are handed out and the pair goes with the next piece.
            if (IsHighSurrogate(text_[lineStart_ + length - 1])) --length;
            line = std::u16string_view(text_).substr(lineStart_, length);
            if (watched_ && FindUnit(line, u'\r') != std::u16string_view::npos) crInLine_ = true;
            endsLine_ = false;
            lastCut_ = false;
            lineStart_ += length;
            return true;
        }
        // A line that runs past maxLine_ without an LF is truncated and marked cut_. Later text is
        // then dropped at the loop's top until its LF arrives.
        if (!cut_ && text_.size() - lineStart_ > maxLine_) {
            cut_ = true;
            text_.resize(lineStart_ + maxLine_);
            scanned_ = text_.size();
        }
        // Drop the lines already handed out before reading more.
        text_.erase(0, lineStart_);
        scanned_ -= lineStart_;
        lineStart_ = 0;
        Fill();
    }
}

void LineReader::Hand(std::u16string_view& line, std::size_t start, std::size_t length) {
    line = std::u16string_view(text_).substr(start, std::min(length, maxLine_));
    // lastCut_ tells whether this line lost characters beyond maxLine_.
    lastCut_ = cut_ || length > maxLine_;
    cut_ = false;
    endsLine_ = true;
    // A CR anywhere but at the line's last character, or in an earlier piece of the same line,
    // counts the line once in crSplitLines_.
    if (watched_ &&
        (crInLine_ || (line.size() > 1 && FindUnit(line.substr(0, line.size() - 1), u'\r') !=
                                              std::u16string_view::npos))) {
        ++crSplitLines_;
    }
    crInLine_ = false;
}

void LineReader::Fill() {
    if (bytes_.size() < carried_ + chunkSize_) bytes_.resize(carried_ + chunkSize_);
    const std::size_t count = source_->Read(bytes_.data() + carried_, chunkSize_);
    // Only the newly read bytes go to the sniffer, because carried bytes were fed before.
    Sniff(bytes_.data() + carried_, count);
    const bool final = count == 0;
    const std::size_t available = carried_ + count;

    const std::size_t from = text_.size();
    const std::size_t undecoded = decoder_.Decode(bytes_.data(), available, final, text_);
    std::memmove(bytes_.data(), bytes_.data() + available - undecoded, undecoded);
    carried_ = undecoded;

    // Ctrl-Z ends the input: it and everything after it are not read.
    const std::size_t endOfInput = FindUnit(text_, kEndOfInput, from);
    if (endOfInput != std::u16string::npos) text_.resize(endOfInput);
    ended_ = final || endOfInput != std::u16string::npos;
}

void LineReader::Sniff(const char* bytes, std::size_t size) {
    if (sniffing_) sniffer_.Feed(bytes, size);
}

InputFacts LineReader::facts() const {
    InputFacts facts;
    facts.encoding = decoder_.encoding();
    facts.markSkipped = markSkipped_;
    facts.crSplitLines = crSplitLines_;
    // The sniffer's verdict is given only when no mark was found and the input is watched.
    if (sniffing_) facts.look = sniffer_.Verdict();
    return facts;
}

}  // namespace tarvik
