// What tarvik-cli tells about a converted file: input the converters skip or
// take as it stands although it is probably not what the user meant, and
// output lines a C compiler would read differently. The checks watch the
// conversion from beside it and change nothing in it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "convert_file.h"

namespace tarvik::cli {

// value in decimal digits.
std::u16string Decimal(std::uint64_t value);
// "1 line" or "2 lines": count and the word for one or for several.
std::u16string Counted(std::uint64_t count, std::u16string_view one, std::u16string_view many);

// The first bytes of the double-byte characters of a narrow code page. Empty
// for single-byte code pages and for UTF-8, whose characters never end in a
// byte below 0x80.
struct LeadBytes {
    std::array<bool, 256> lead{};

    bool Any() const;
    // Shift-JIS (code page 932): 0x81-0x9F and 0xE0-0xFC.
    static LeadBytes ShiftJis();
};

// The lead bytes of the code page the output is written in: the thread's ANSI
// code page on Windows, the locale's character set elsewhere (the locale must
// be set from the environment first).
LeadBytes NativeLeadBytes();

enum class WarningKind {
    NulBytes,         // HEX: NUL bytes in the file
    CrLineEnds,       // HEX: CR alone as line end
    NoByteOrderMark,  // header: single-byte text read as UTF-16LE
    OtherByteCount,   // HEX: data record without 4 data bytes, skipped
    Blanks,           // HEX: 4-byte data record with blanks or a mark around it, skipped
    StartAddress,     // HEX: start-address record, skipped
    Malformed,        // HEX: line beginning with ':' that is no valid record
    NotHex,           // HEX: converted record with non-hexadecimal characters
    Checksum,         // HEX: converted record whose checksum does not match
    Address,          // HEX: converted record not at the address after the last one
    Backslash,        // written line ending in a double-byte character ending in 0x5C
};
inline constexpr std::size_t kWarningKinds = 11;

struct Warning {
    WarningKind kind;
    std::size_t line;  // 1-based input line; 0 for the file as a whole
    std::u16string text;
};

// Keeps the first few warnings of each kind and counts the rest.
class WarningLog {
public:
    static constexpr std::size_t kShownPerKind = 3;

    // Counts a warning; true when it is among the shown ones, so that its text
    // is only made when it will be printed.
    bool Count(WarningKind kind);
    // Adds the text of a warning that Count() chose to show.
    void Add(WarningKind kind, std::size_t line, std::u16string text);

    std::size_t total() const { return total_; }
    // The shown warnings: those of the whole file first, then the others in
    // the order of their lines, then one line per kind with the warnings
    // beyond the shown ones ("N more ...", line 0).
    std::vector<Warning> Warnings() const;

private:
    std::array<std::size_t, kWarningKinds> counts_{};
    std::vector<Warning> shown_;
    std::size_t total_ = 0;
};

// Checks of one input mode, given the lines as the converter sees them.
class ModeChecks {
public:
    virtual ~ModeChecks() = default;
    virtual void OnLine(std::u16string_view line, std::size_t number, WarningLog& log) = 0;
    virtual void OnFinish(WarningLog& log) = 0;
    // "N arrays, M rows" or "N declarations, M lines".
    virtual std::u16string Summary() const = 0;
};

// HEX mode: records the converter skips, converted records that are damaged
// or out of address order, and files whose lines cannot be records at all.
class HexChecks final : public ModeChecks {
public:
    void OnLine(std::u16string_view line, std::size_t number, WarningLog& log) override;
    void OnFinish(WarningLog& log) override;
    std::u16string Summary() const override;

private:
    void CheckConverted(std::u16string_view record, std::size_t number, WarningLog& log);

    std::uint64_t rows_ = 0;
    std::uint64_t base_ = 0;      // from the last extended address record
    std::uint64_t next_ = 0;      // where the next converted record belongs
    bool haveAddress_ = false;    // next_ is known
    std::uint64_t nulLines_ = 0;  // lines holding NUL bytes
    std::uint64_t crLines_ = 0;   // lines holding a CR before their end
};

// Header mode: a file without a byte-order mark whose bytes look like
// single-byte text, which the converter reads as UTF-16LE all the same.
class HeaderChecks final : public ModeChecks {
public:
    // countDeclarations: only the summary needs them, and finding them costs a
    // second search of every line.
    HeaderChecks(bool readWithoutMarkAsUtf16, bool countDeclarations)
        : watch_(readWithoutMarkAsUtf16), countDeclarations_(countDeclarations) {}
    void OnLine(std::u16string_view line, std::size_t number, WarningLog& log) override;
    void OnFinish(WarningLog& log) override;
    std::u16string Summary() const override;

private:
    bool watch_;
    bool countDeclarations_;
    std::uint64_t lines_ = 0;
    std::uint64_t declarations_ = 0;
    std::uint64_t characters_ = 0;
    std::uint64_t ascii_ = 0;      // characters below U+0080
    std::uint64_t textPairs_ = 0;  // characters whose two bytes are both ASCII text
};

// The written output, line by line: a line that ends in a double-byte
// character whose last byte is 0x5C (a backslash to a C compiler), perhaps
// followed by blanks, has the next line joined to it.
class WrittenLineChecks {
public:
    explicit WrittenLineChecks(const LeadBytes& leads);
    // bytes as written; line is the input line whose text they are.
    void OnWrite(std::string_view bytes, std::size_t line, WarningLog& log);

private:
    void CheckLine(std::string_view bytes, std::size_t line, WarningLog& log);

    const LeadBytes& leads_;
    bool active_;          // the code page has double-byte characters
    std::string pending_;  // the start of a line whose end was not written yet
};

// The observer tarvik-cli gives ConvertFile for one file.
class FileDiagnostics final : public ConversionObserver {
public:
    // summarize: Summary() will be asked for.
    FileDiagnostics(const LeadBytes& leads, bool summarize)
        : written_(leads), summarize_(summarize) {}

    void OnStart(std::u16string_view inputPath, std::u16string_view outputPath, ConversionMode mode,
                 const LineReader& reader) override;
    void OnLine(std::u16string_view line) override;
    void OnWrite(std::string_view bytes) override;
    void OnFinish() override;

    // The conversion ran to its end: the warnings and the summary are complete.
    bool finished() const { return finished_; }
    const WarningLog& log() const { return log_; }
    // "INPUT -> OUTPUT: N arrays, M rows" (HEX) or "...: N declarations, M lines";
    // only when made with summarize.
    std::u16string Summary() const;

private:
    std::u16string input_, output_;
    std::unique_ptr<ModeChecks> checks_;
    WrittenLineChecks written_;
    WarningLog log_;
    bool summarize_;
    std::size_t lines_ = 0;
    bool finished_ = false;
};

}  // namespace tarvik::cli
