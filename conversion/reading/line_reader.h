// Reading an input file as lines of UTF-16 text.
//
// HEX mode reads single bytes, each one character of the same value. Header
// mode reads UTF-16LE, or UTF-8 behind its EF BB BF mark; an FF FE mark is
// skipped and an FE FF mark refuses the file. In both modes CR LF reads as LF,
// a lone CR stays in its line, and the character 0x1A (Ctrl-Z) ends the input.
//
// Malformed input never stops the reading: a UTF-16 file with an odd number of
// bytes ends in one U+FFFD, and every maximal ill-formed UTF-8 sequence reads
// as one U+FFFD. Unpaired UTF-16 surrogates are passed on as they stand.
//
// The input is read in chunks. A header line is kept whole, so memory follows
// the longest line, unless the reader hands longer lines out in pieces
// (SplitLongLines), as the conversion does. No HEX record is longer than a few
// hundred characters, so a longer HEX line is cut after kMaxHexLineLength
// characters and the rest of it is skipped unread into memory: HEX mode reads
// in constant memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "conversion_mode.h"
#include "file_io.h"
#include "text_sniffer.h"

namespace tarvik {

enum class InputEncoding { Bytes, Utf16Le, Utf16Be, Utf8 };

// What the reading found out about the input as a whole.
struct InputFacts {
    InputEncoding encoding = InputEncoding::Bytes;
    bool markSkipped = false;  // a byte-order mark was found and skipped
    // Only when watched:
    std::uint64_t crSplitLines = 0;    // lines holding a CR with more text after it
    TextLook look = TextLook::AsRead;  // a header without mark: how its bytes look
};

// Turns bytes into UTF-16 code units, carrying incomplete sequences from one
// call to the next.
class TextDecoder {
public:
    explicit TextDecoder(InputEncoding encoding) : encoding_(encoding) {}

    // Decodes bytes[0, size) and appends the characters to out. Returns how
    // many bytes at the end form an incomplete sequence and were not decoded;
    // the caller hands them in again in front of the next bytes. With final
    // set, everything is decoded and 0 is returned.
    std::size_t Decode(const char* bytes, std::size_t size, bool final, std::u16string& out) const;

    InputEncoding encoding() const { return encoding_; }

private:
    InputEncoding encoding_;
};

class LineReader {
public:
    static constexpr std::size_t kDefaultChunkSize = 64 * 1024;
    // Longer than any Intel HEX record with blanks around it.
    static constexpr std::size_t kMaxHexLineLength = 1024;
    // Far longer than any line of a real header (a bank's header holds lines
    // of a few hundred characters at most).
    static constexpr std::size_t kHeaderPiece = std::size_t{1} << 20;

    // The reader owns its input and closes it when it goes.
    LineReader(std::unique_ptr<ByteReader> source, ConversionMode mode,
               std::size_t chunkSize = kDefaultChunkSize);

    // Also collect the facts that only a watcher asks for (facts()).
    void Watch() { watched_ = true; }

    // Header mode: a file without byte-order mark is read as UTF-16LE only
    // where its first two bytes hold a NUL, as ASCII in UTF-16LE does, and
    // otherwise byte by byte, each byte one character, as a C compiler reads
    // single-byte and UTF-8 text: the way a header is read back, whichever
    // tool saved it. Call before Start().
    void JudgeUnmarked() { judgeUnmarked_ = true; }

    // Header mode for an FV-1 source: judged as JudgeUnmarked() judges a
    // header, except that the text without NUL in its first two bytes is
    // UTF-8, and text behind an FE FF mark is UTF-16BE. Call before Start().
    void ReadSource() {
        judgeUnmarked_ = true;
        sourceText_ = true;
    }

    // Header mode: a line longer than `piece` characters is handed out in
    // pieces of `piece` characters (one less where a surrogate pair would be
    // cut), the last ending the line, so that memory stays bounded whatever
    // the input. Call before Start().
    void SplitLongLines(std::size_t piece) { piece_ = piece; }

    // Reads the start of the input and settles its encoding. False when the
    // input cannot be read in its mode (a big-endian mark in header mode).
    // Throws FileError when the read fails.
    bool Start();

    // The next line without its LF, valid until the next call. False when no
    // character is left. Throws FileError when a read fails.
    bool ReadLine(std::u16string_view& line);

    // The line ReadLine() gave last was longer than kMaxHexLineLength and is
    // cut (HEX mode only).
    bool LastLineCut() const { return lastCut_; }

    // What ReadLine() gave last ends its line; false for a piece of a line
    // that goes on (SplitLongLines).
    bool LastEndsLine() const { return endsLine_; }

    // Complete once ReadLine() has returned false.
    InputFacts facts() const;

private:
    void Fill();
    void Sniff(const char* bytes, std::size_t size);
    void Hand(std::u16string_view& line, std::size_t start, std::size_t length);

    std::unique_ptr<ByteReader> source_;
    TextDecoder decoder_;
    std::size_t maxLine_;      // longer lines are cut to this many characters
    std::vector<char> bytes_;  // undecoded tail followed by the next chunk
    std::size_t carried_ = 0;  // undecoded bytes at the front of bytes_
    std::size_t chunkSize_;
    std::u16string text_;        // characters not yet handed out as lines
    std::size_t lineStart_ = 0;  // where the next line begins in text_
    std::size_t scanned_ = 0;    // text_ holds no LF before this position
    bool cut_ = false;           // the line at lineStart_ is being cut
    bool lastCut_ = false;       // the line handed out last was cut
    std::size_t piece_ = 0;      // 0: lines are handed out whole
    bool endsLine_ = true;       // the text handed out last ends its line
    bool crInLine_ = false;      // a piece of the line begun holds a CR
    bool ended_ = false;         // nothing more is read from the source
    bool markSkipped_ = false;
    bool watched_ = false;
    bool judgeUnmarked_ = false;
    bool sourceText_ = false;
    bool sniffing_ = false;  // a header without mark: its bytes are judged
    std::uint64_t crSplitLines_ = 0;
    TextSniffer sniffer_;
};

}  // namespace tarvik
