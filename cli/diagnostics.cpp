/*
 * Gathers the warnings and the summary of one conversion. FileDiagnostics is driven by the
 * converter: OnStart must come first, choosing HexChecks for HEX input or HeaderChecks for a
 * header. OnLine then passes each line read with its 1-based number, OnWrite passes written bytes
 * to WrittenLineChecks, and OnFinish lets the checks add file-wide warnings. Every warning goes
 * through WarningLog, which counts all warnings of a kind but keeps text only for the first
 * kShownPerKind, adding one "more" line per kind later. Numbers are formatted by hand straight
 * into UTF-16.
 */
#include "diagnostics.h"

#include <algorithm>
#include <array>

#include "header_rewriter.h"
#include "hex_record_converter.h"

namespace tarvik::cli {

std::u16string Decimal(std::uint64_t value) {
    // Digits are put in front one at a time, and the do-while makes 0 give "0"; 305 gives "5",
    // "05", then "305".
    std::u16string digits;
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
        value /= 10;
    } while (value != 0);
    return digits;
}

std::u16string Counted(std::uint64_t count, std::u16string_view one, std::u16string_view many) {
    // Only a count of exactly 1 takes the singular: Counted(1, u"byte", u"bytes") gives "1 byte",
    // and 0 gives "0 bytes".
    return Decimal(count) + u" " + std::u16string(count == 1 ? one : many);
}

namespace {

// "0x" and at least `width` upper-case hexadecimal digits.
std::u16string Hex(std::uint64_t value, std::size_t width) {
    std::u16string digits;
    do {
        digits.insert(digits.begin(), u"0123456789ABCDEF"[value % 16]);
        value /= 16;
    } while (value != 0);
    // width is a minimum: Hex(0x5, 2) gives "0x05", and Hex(0x1234, 2) gives "0x1234".
    if (digits.size() < width) digits.insert(0, width - digits.size(), u'0');
    return u"0x" + digits;
}

// The value of every ASCII character as a hexadecimal digit, -1 for none.
constexpr std::array<signed char, 128> kHexValues = [] {
    // The table is built at compile time. Every entry starts at -1, and only 0-9, A-F and a-f get
    // values.
    std::array<signed char, 128> values{};
    values.fill(-1);
    for (int i = 0; i < 10; ++i)
        values[static_cast<std::size_t>('0' + i)] = static_cast<signed char>(i);
    for (int i = 0; i < 6; ++i) {
        values[static_cast<std::size_t>('A' + i)] = static_cast<signed char>(10 + i);
        values[static_cast<std::size_t>('a' + i)] = static_cast<signed char>(10 + i);
    }
    return values;
}();

int HexValue(char16_t c) {
    // Every character from 128 up, all non-ASCII text included, maps to -1.
    return c < kHexValues.size() ? kHexValues[c] : -1;
}

bool AllHex(std::u16string_view text) {
    // An empty text counts as all hex, but ParseRecord's length test comes first.
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return HexValue(c) >= 0; });
}

// The byte written as two hexadecimal digits at position; they must be digits.
unsigned ByteAt(std::u16string_view text, std::size_t position) {
    // Callers must check both characters first, since a -1 from HexValue would give a wrong byte.
    return static_cast<unsigned>(HexValue(text[position]) * 16 + HexValue(text[position + 1]));
}

bool IsBlank(char16_t c) {
    // LF is not a blank, and CR is, so TrimBlanks strips the CR of a CRLF line end.
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\v' || c == u'\f';
}

std::u16string_view TrimBlanks(std::u16string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// A well-formed Intel HEX record: ':', then hexadecimal digits for the byte
// count, the address, the type, as many data bytes as counted and the checksum.
// The checksum is not checked.
struct Record {
    unsigned count = 0;
    unsigned address = 0;
    unsigned type = 0;
    std::uint32_t value = 0;  // the first data bytes, up to four, big-endian
};

bool ParseRecord(std::u16string_view text, Record& record) {
    // The shortest record is ':' plus count, address, type and checksum, which makes 1 + 2 + 4 + 2
    // + 2 = 11 characters. Any record has odd length, because ':' is followed by pairs of digits.
    if (text.size() < 11 || text.size() % 2 == 0 || text[0] != u':') return false;
    if (!AllHex(text.substr(1))) return false;
    record.count = ByteAt(text, 1);
    // The length must match the count exactly: a 4-byte record has 11 + 8 = 19 characters.
    if (text.size() != 11 + 2 * std::size_t{record.count}) return false;
    record.address = ByteAt(text, 3) << 8 | ByteAt(text, 5);
    record.type = ByteAt(text, 7);
    record.value = 0;
    // For a 2-byte extended-address record, value holds exactly those two bytes, high byte first.
    for (unsigned i = 0; i < record.count && i < 4; ++i) {
        record.value = record.value << 8 | ByteAt(text, 9 + 2 * std::size_t{i});
    }
    return true;
}

// These are the Intel HEX record types the checks act on; type 01, end of file, falls to the
// default case.
constexpr unsigned kDataRecord = 0x00;
constexpr unsigned kExtendedSegmentAddress = 0x02;
constexpr unsigned kStartSegmentAddress = 0x03;
constexpr unsigned kExtendedLinearAddress = 0x04;
constexpr unsigned kStartLinearAddress = 0x05;
// Each converted record carries 4 data bytes, so the next expected address moves on by 4.
constexpr std::uint64_t kRecordBytes = 4;

std::u16string Address(std::uint64_t address) {
    // Addresses up to 0xFFFF get 4 digits and larger ones get 8: 0x1234 gives "0x1234", and
    // 0x10000 gives "0x00010000".
    return Hex(address, address > 0xFFFF ? 8 : 4);
}

// Both bytes of a UTF-16 code unit are ASCII text: printable, tab, CR or LF.
bool IsTextByte(unsigned byte) {
    // HeaderChecks applies this to each byte of a UTF-16 code unit.
    return (byte >= 0x20 && byte <= 0x7E) || byte == 0x09 || byte == 0x0A || byte == 0x0D;
}

// What the "N more ..." line of a kind says after the number, for one warning
// and for several.
struct MoreText {
    std::u16string_view one, many;
};

MoreText MoreTextOf(WarningKind kind) {
    switch (kind) {
        case WarningKind::OtherByteCount:
            return {u"data record without 4 data bytes skipped",
                    u"data records without 4 data bytes skipped"};
        case WarningKind::Blanks:
            return {u"4-byte data record with blanks around it skipped",
                    u"4-byte data records with blanks around them skipped"};
        case WarningKind::StartAddress:
            return {u"start-address record skipped", u"start-address records skipped"};
        case WarningKind::Malformed:
            return {u"line beginning with ':' that is not a valid record skipped",
                    u"lines beginning with ':' that are not valid records skipped"};
        case WarningKind::NotHex:
            return {u"converted record with characters that are not hexadecimal digits",
                    u"converted records with characters that are not hexadecimal digits"};
        case WarningKind::Checksum:
            return {u"converted record whose checksum does not match",
                    u"converted records whose checksum does not match"};
        case WarningKind::Address:
            return {u"break in the address order of the converted records",
                    u"breaks in the address order of the converted records"};
        case WarningKind::Backslash:
            return {u"written line that ends in a double-byte character ending in 0x5C",
                    u"written lines that end in a double-byte character ending in 0x5C"};
        case WarningKind::NulBytes:
        case WarningKind::CrLineEnds:
        case WarningKind::NoByteOrderMark:
            break;  // once a file at most
    }
    // This fallback serves the once-per-file kinds, whose counts never reach the "more" line in
    // practice.
    return {u"warning", u"warnings"};
}

}  // namespace

// ---------------------------------------------------------------------------

bool LeadBytes::Any() const {
    return std::any_of(lead.begin(), lead.end(), [](bool isLead) { return isLead; });
}

LeadBytes LeadBytes::ShiftJis() {
    LeadBytes leads;
    for (unsigned byte = 0x81; byte <= 0xFC; ++byte) {
        // This is the Shift_JIS lead-byte range: 0x81-0x9F and 0xE0-0xFC are leads, 0xA0-0xDF are
        // single-byte kana, and bytes outside 0x81-0xFC stay false.
        leads.lead[byte] = byte <= 0x9F || byte >= 0xE0;
    }
    return leads;
}

// ---------------------------------------------------------------------------

bool WarningLog::Count(WarningKind kind) {
    // total_ counts every warning. The result is true only while this kind is within its first
    // kShownPerKind, and it tells the caller to Add the text.
    ++total_;
    return ++counts_[static_cast<std::size_t>(kind)] <= kShownPerKind;
}

void WarningLog::Add(WarningKind kind, std::size_t line, std::u16string text) {
    // Add does not count, so callers call it only when Count returned true.
    shown_.push_back({kind, line, std::move(text)});
}

std::vector<Warning> WarningLog::Warnings() const {
    std::vector<Warning> warnings = shown_;
    std::stable_sort(warnings.begin(), warnings.end(),
                     [](const Warning& a, const Warning& b) { return a.line < b.line; });
    for (std::size_t i = 0; i < kWarningKinds; ++i) {
        if (counts_[i] <= kShownPerKind) continue;
        const auto kind = static_cast<WarningKind>(i);
        const MoreText more = MoreTextOf(kind);
        // With kShownPerKind shown and 7 in the log, this reads "7 - kShownPerKind more ... (7 in
        // all)", placed after the sorted warnings.
        warnings.push_back({kind, 0,
                            Counted(counts_[i] - kShownPerKind, u"more " + std::u16string(more.one),
                                    u"more " + std::u16string(more.many)) +
                                u" (" + Decimal(counts_[i]) + u" in all)"});
    }
    return warnings;
}

// ---------------------------------------------------------------------------

void HexChecks::OnLine(std::u16string_view line, std::size_t number, WarningLog& log) {
    // A line IsDataRecord accepts is converted and checked as a row. Every other line is examined
    // below for why it was not converted.
    if (CHexRecordConverter::IsDataRecord(line)) {
        CheckConverted(line, number, log);
        return;
    }

    // Bytes EF BB BF begin a file saved as UTF-8 with a byte-order mark.
    std::u16string_view content = line;
    // When the file is read byte by byte, the three mark bytes arrive as U+00EF, U+00BB and
    // U+00BF, and only the first line can start with them.
    const bool mark = number == 1 && content.starts_with(u"\u00EF\u00BB\u00BF");
    if (mark) content.remove_prefix(3);
    const std::u16string_view trimmed = TrimBlanks(content);
    // A NUL anywhere in the untrimmed line skips the line. NUL lines are only counted here, and
    // one warning for the file follows in OnFinish.
    if (line.find(u'\0') != std::u16string_view::npos) {
        ++nulLines_;
        return;
    }
    // The trailing CR of a CRLF was already trimmed, so a CR left inside means CR alone ends lines
    // and several records were read as one line.
    if (trimmed.find(u'\r') != std::u16string_view::npos) {
        ++crLines_;
        return;
    }
    // This case covers a record that would have been converted had it not had blanks or a
    // byte-order mark around it.
    if (trimmed.size() != line.size() && CHexRecordConverter::IsDataRecord(trimmed)) {
        if (log.Count(WarningKind::Blanks)) {
            log.Add(WarningKind::Blanks, number,
                    mark ? u"4-byte data record skipped because of the UTF-8 byte-order mark "
                           u"before it"
                         : u"4-byte data record skipped because of the blanks around it");
        }
        return;
    }

    Record record;
    if (!ParseRecord(trimmed, record)) {
        // Only lines starting with ':' are reported; other text that is not a record is skipped
        // silently.
        if (trimmed.starts_with(u':') && log.Count(WarningKind::Malformed)) {
            log.Add(WarningKind::Malformed, number,
                    u"line begins with ':' but is not a valid record; skipped");
        }
        return;
    }
    switch (record.type) {
        case kDataRecord:
            // A 4-byte one is either converted or has blanks around it (above).
            if (log.Count(WarningKind::OtherByteCount)) {
                log.Add(WarningKind::OtherByteCount, number,
                        u"data record with " + Counted(record.count, u"data byte", u"data bytes") +
                            u" skipped: only records with 4 data bytes are converted");
            }
            break;
        case kExtendedSegmentAddress:
            // Only a 2-byte record sets the base, which applies to later converted records: a
            // segment value of 0x1000 gives 0x10000.
            if (record.count == 2) base_ = std::uint64_t{record.value} << 4;
            break;
        case kExtendedLinearAddress:
            // A linear value of 0x0001 also gives base 0x10000.
            if (record.count == 2) base_ = std::uint64_t{record.value} << 16;
            break;
        case kStartSegmentAddress:
        case kStartLinearAddress:
            if (log.Count(WarningKind::StartAddress)) {
                log.Add(WarningKind::StartAddress, number,
                        u"start-address record (type " + Hex(record.type, 2).substr(2) +
                            u") skipped: it holds no program data");
            }
            break;
        // Other types, end of file among them, are skipped without a warning.
        default:
            break;
    }
}

void HexChecks::CheckConverted(std::u16string_view record, std::size_t number, WarningLog& log) {
    // rows_ counts every converted record, including ones with bad characters, since each still
    // becomes a row.
    ++rows_;
    // The nine bytes of the record, byte count to checksum, in one pass.
    std::array<unsigned, 9> bytes{};
    int invalid = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const int high = HexValue(record[1 + 2 * i]);
        const int low = HexValue(record[2 + 2 * i]);
        // Valid digit values are 0-15, so ORing them in stays non-negative unless some character
        // gave -1, and one test after the loop is enough.
        invalid |= high | low;
        bytes[i] = static_cast<unsigned>(high * 16 + low);
    }
    if (invalid < 0) {
        if (log.Count(WarningKind::NotHex)) {
            log.Add(WarningKind::NotHex, number,
                    u"record converted with characters that are not hexadecimal digits, "
                    u"copied as they stand");
        }
        // The record's address cannot be read, so the expected address simply moves past it, and
        // only once a previous address exists.
        if (haveAddress_) next_ += kRecordBytes;  // it takes the place of a row all the same
        return;
    }

    unsigned sum = 0;
    for (std::size_t i = 0; i < 8; ++i) sum += bytes[i];
    // The checksum is the two's complement of the low byte of the sum: bytes summing to 0x1F4
    // leave 0xF4, which needs 0x0C.
    const unsigned expected = (0x100 - (sum & 0xFF)) & 0xFF;
    const unsigned checksum = bytes[8];
    if (checksum != expected && log.Count(WarningKind::Checksum)) {
        log.Add(WarningKind::Checksum, number,
                u"record converted with checksum " + Hex(checksum, 2) + u", but its bytes need " +
                    Hex(expected, 2));
    }

    // bytes[0] is the count, and bytes[1] and bytes[2] are the 16-bit address added to the current
    // extended base.
    const std::uint64_t address = base_ + (bytes[1] << 8 | bytes[2]);
    // The first converted record only sets the expectation. After that, with next_ at 0x0010, a
    // record at 0x0018 gives "a gap of 8 bytes", and one at 0x0008 gives "8 bytes back".
    if (haveAddress_ && address != next_ && log.Count(WarningKind::Address)) {
        const bool gap = address > next_;
        const std::uint64_t distance = gap ? address - next_ : next_ - address;
        log.Add(WarningKind::Address, number,
                u"record at address " + Address(address) + u" converted where " + Address(next_) +
                    u" was expected (" +
                    (gap ? u"a gap of " + Counted(distance, u"byte", u"bytes")
                         : Counted(distance, u"byte", u"bytes") + u" back") +
                    u"): the rows follow file order, so the program is shifted");
    }
    // The expectation follows the record's real address, so one break in the order warns once
    // instead of at every record after it.
    next_ = address + kRecordBytes;
    haveAddress_ = true;
}

void HexChecks::OnFinish(WarningLog& log) {
    if (nulLines_ > 0 && log.Count(WarningKind::NulBytes)) {
        log.Add(WarningKind::NulBytes, 0,
                u"the file holds NUL bytes, as text saved as UTF-16 does: " +
                    Counted(nulLines_, u"line", u"lines") + u" holding them " +
                    (nulLines_ == 1 ? u"was" : u"were") + u" skipped");
    }
    if (crLines_ > 0 && log.Count(WarningKind::CrLineEnds)) {
        log.Add(WarningKind::CrLineEnds, 0,
                u"the file uses CR alone as line end, which does not end a line here: " +
                    Counted(crLines_, u"line", u"lines") + u" holding CRs " +
                    (crLines_ == 1 ? u"was" : u"were") + u" skipped whole");
    }
}

std::u16string HexChecks::Summary() const {
    // This uses the same ceiling division as the row count: a partial last array still counts as
    // one.
    const std::uint64_t arrays =
        (rows_ + CHexRecordConverter::kRowsPerArray - 1) / CHexRecordConverter::kRowsPerArray;
    return Counted(arrays, u"array", u"arrays") + u", " + Counted(rows_, u"row", u"rows");
}

// ---------------------------------------------------------------------------

void HeaderChecks::OnLine(std::u16string_view line, std::size_t, WarningLog&) {
    ++lines_;
    // Declarations are counted only when the summary asked for them. The encoding test below runs
    // only for UTF-16LE input that had no byte-order mark.
    if (countDeclarations_ && CHeaderRewriter::IsDeclaration(line)) ++declarations_;
    if (!watch_) return;
    characters_ += line.size();
    for (const char16_t c : line) {
        if (c < 0x80) {
            ++ascii_;
        } else if (IsTextByte(c & 0xFFu) && IsTextByte(static_cast<unsigned>(c) >> 8)) {
            ++textPairs_;
        }
    }
}

void HeaderChecks::OnFinish(WarningLog& log) {
    if (!watch_ || characters_ == 0) return;
    // characters_ is above zero, so at least one line was seen and lines_ - 1 cannot wrap.
    const std::uint64_t lineEnds = lines_ - 1;  // the last line may lack its LF
    const std::uint64_t total = characters_ + lineEnds;
    // Single-byte text read as UTF-16LE gives characters made of two ASCII
    // bytes and no ASCII characters at all: they would need NUL bytes.
    if (textPairs_ * 2 > total && (ascii_ + lineEnds) * 16 < total &&
        log.Count(WarningKind::NoByteOrderMark)) {
        log.Add(WarningKind::NoByteOrderMark, 0,
                u"the file has no byte-order mark and is read as UTF-16LE, but its bytes look "
                u"like single-byte text: save it as UTF-16LE or as UTF-8 with a byte-order mark");
    }
}

std::u16string HeaderChecks::Summary() const {
    return Counted(declarations_, u"declaration", u"declarations") + u", " +
           Counted(lines_, u"line", u"lines");
}

// ---------------------------------------------------------------------------

WrittenLineChecks::WrittenLineChecks(const LeadBytes& leads)
    : leads_(leads), active_(leads.Any()) {}

void WrittenLineChecks::OnWrite(std::string_view bytes, std::size_t line, WarningLog& log) {
    // active_ is false when the encoding has no lead bytes, and then nothing needs checking.
    if (!active_) return;
    std::size_t start = 0;
    // Bytes can arrive in pieces. Each LF completes a line, and the bytes after the last LF wait
    // in pending_ for the next call.
    for (std::size_t end = bytes.find('\n'); end != std::string_view::npos;
         end = bytes.find('\n', start)) {
        if (pending_.empty()) {
            // With nothing pending, the line is checked straight from the written bytes, with no
            // copy.
            CheckLine(bytes.substr(start, end - start), line, log);
        } else {
            pending_.append(bytes.substr(start, end - start));
            // line is the number of the last input line read when the LF arrives, and that is the
            // line the warning names.
            CheckLine(pending_, line, log);
            pending_.clear();
        }
        start = end + 1;
    }
    pending_.append(bytes.substr(start));
}

void WrittenLineChecks::CheckLine(std::string_view bytes, std::size_t line, WarningLog& log) {
    while (!bytes.empty() &&
           (bytes.back() == '\r' || bytes.back() == ' ' || bytes.back() == '\t')) {
        bytes.remove_suffix(1);
    }
    // Trailing CR, spaces and tabs are dropped first. A two-byte character ending in a backslash
    // needs at least 2 bytes.
    if (bytes.size() < 2 || bytes.back() != '\\') return;
    // Only a walk from the line's start tells lead bytes from trail bytes.
    std::size_t last = 0;
    // last ends at the start of the final character. For bytes 'a', 'b', 0x95, 0x5C, the lead 0x95
    // sits at 2, so last is 2 and 2 + 2 equals the size.
    for (std::size_t i = 0; i < bytes.size();) {
        last = i;
        i += leads_.lead[static_cast<unsigned char>(bytes[i])] ? 2 : 1;
    }
    // A final single-byte backslash leaves last at size - 1 and is not reported.
    if (last + 2 != bytes.size() || !log.Count(WarningKind::Backslash)) return;
    log.Add(WarningKind::Backslash, line,
            u"written line ends in a double-byte character (bytes " +
                Hex(static_cast<unsigned char>(bytes[last]), 2) +
                u" 0x5C) whose last byte is a backslash to a C compiler, "
                u"so the next line is joined to it");
}

// ---------------------------------------------------------------------------

void FileDiagnostics::OnStart(std::u16string_view inputPath, std::u16string_view outputPath,
                              ConversionMode mode, const LineReader& reader) {
    input_ = inputPath;
    output_ = outputPath;
    if (mode == ConversionMode::Hex) {
        checks_ = std::make_unique<HexChecks>();
    } else {
        // Header input is watched for the encoding check only when the reader took it as UTF-16LE
        // without skipping a mark. summarize_ decides whether declarations are counted.
        checks_ = std::make_unique<HeaderChecks>(
            reader.encoding() == InputEncoding::Utf16Le && !reader.skippedMark(), summarize_);
    }
}

void FileDiagnostics::OnLine(std::u16string_view line) {
    // lines_ is incremented first, so numbers start at 1. OnWrite reports against the same
    // counter.
    checks_->OnLine(line, ++lines_, log_);
}

void FileDiagnostics::OnWrite(std::string_view bytes) {
    written_.OnWrite(bytes, lines_, log_);
}

void FileDiagnostics::OnFinish() {
    checks_->OnFinish(log_);
    finished_ = true;
}

std::u16string FileDiagnostics::Summary() const {
    // Before OnStart, checks_ is null and the summary ends after the colon.
    return input_ + u" -> " + output_ + u": " + (checks_ ? checks_->Summary() : u"");
}

}  // namespace tarvik::cli
