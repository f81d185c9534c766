#include "hex_record.h"

#include <algorithm>

#include "find_unit.h"

namespace tarvik {

namespace {

// The value of every ASCII character as a hexadecimal digit, -1 for none.
constexpr std::array<signed char, 128> kDigitValues = [] {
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

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\v' || c == u'\f';
}

// The bytes EF BB BF of a UTF-8 byte-order mark, read one character a byte.
constexpr std::u16string_view kUtf8Mark = u"\u00EF\u00BB\u00BF";

constexpr std::size_t kRowLength = 19;

bool HasRowShape(std::u16string_view content) {
    return content.size() == kRowLength && content[0] == u':' && content[1] == u'0' &&
           content[2] == u'4' && content[7] == u'0' && content[8] == u'0';
}

// The content without the blanks and the mark around it.
std::u16string_view Content(std::u16string_view line, HexLine::Surround& surround) {
    if (!line.empty() && line.front() == u':' && !IsBlank(line.back())) return line;
    std::u16string_view content = line;
    if (content.starts_with(kUtf8Mark)) {
        content.remove_prefix(kUtf8Mark.size());
        surround = HexLine::Surround::Utf8Mark;
    }
    const std::size_t size = content.size();
    while (!content.empty() && IsBlank(content.front())) content.remove_prefix(1);
    while (!content.empty() && IsBlank(content.back())) content.remove_suffix(1);
    if (content.size() != size && surround == HexLine::Surround::None) {
        surround = HexLine::Surround::Blanks;
    }
    return content;
}

// The bytes of the record part, count to checksum, two digits each.
constexpr std::size_t kMaxRecordBytes = 5 + 255;

// The bytes of a row's record part: count, address, type, four data bytes,
// checksum.
constexpr std::size_t kRowBytes = 9;

// Decodes pairs of digits into bytes, adding their sum; bad turns negative at
// a character that is no digit. Characters beyond ASCII are caught once, from
// all characters together.
inline void DecodePairs(const char16_t* digits, std::size_t pairs, std::uint8_t* bytes, int& bad,
                        unsigned& sum) {
    unsigned all = 0;
    for (std::size_t i = 0; i < pairs; ++i) {
        const char16_t first = digits[2 * i], second = digits[2 * i + 1];
        all |= first | second;
        const int high = kDigitValues[first & 0x7Fu];
        const int low = kDigitValues[second & 0x7Fu];
        bad |= high | low;
        bytes[i] = static_cast<std::uint8_t>(high << 4 | low);
        sum += bytes[i];
    }
    if (all > 0x7F) bad = -1;
}

// Reads the digits of the record part in one pass. Returns false when one of
// them is no hexadecimal digit; fills the fields when they form a record.
bool ReadDigits(std::u16string_view digits, HexLine& result) {
    const std::size_t pairs = digits.size() / 2;
    std::uint8_t bytes[kMaxRecordBytes];
    int bad = digits.size() % 2 == 0 ? 0 : HexDigitValue(digits.back());
    unsigned sum = 0;
    // A 4-byte record, by far the most common line, in a loop of known length.
    if (pairs == kRowBytes) {
        DecodePairs(digits.data(), kRowBytes, bytes, bad, sum);
    } else {
        DecodePairs(digits.data(), std::min(pairs, kMaxRecordBytes), bytes, bad, sum);
        for (std::size_t i = kMaxRecordBytes; i < pairs; ++i) {
            bad |= HexDigitValue(digits[2 * i]) | HexDigitValue(digits[2 * i + 1]);
        }
    }
    if (bad < 0) return false;
    if (digits.size() % 2 != 0) {
        result.flaw = HexLine::Flaw::OddDigitCount;
    } else if (pairs < 5) {
        result.flaw = HexLine::Flaw::TooShort;
    } else if (pairs != 5 + std::size_t{bytes[0]}) {
        result.flaw = HexLine::Flaw::CountMismatch;
        result.count = bytes[0];
    } else {
        result.shape = HexLine::Shape::Record;
        result.count = bytes[0];
        result.address = static_cast<std::uint16_t>(bytes[1] << 8 | bytes[2]);
        result.type = bytes[3];
        std::copy(bytes + 4, bytes + 4 + result.count, result.data.begin());
        result.checksum = bytes[pairs - 1];
        result.expectedChecksum =
            static_cast<std::uint8_t>(0x100 - ((sum - result.checksum) & 0xFF));
        result.checksumValid = result.checksum == result.expectedChecksum;
    }
    return true;
}

}  // namespace

// Without a branch: characters beyond ASCII turn the value into -1.
int HexDigitValue(char16_t c) {
    return kDigitValues[c & 0x7Fu] | -static_cast<int>(c > 0x7F);
}

HexLine ReadHexLine(std::u16string_view line) {
    HexLine result;
    const std::u16string_view content = Content(line, result.surround);
    result.rowShape = HasRowShape(content);
    const std::size_t offset = static_cast<std::size_t>(content.data() - line.data());

    if (content.empty() || content[0] != u':') {
        result.blank = content.empty();
        result.holdsNul = FindUnit(line, u'\0') != std::u16string_view::npos;
        result.holdsCr = FindUnit(content, u'\r') != std::u16string_view::npos;
        return result;
    }

    result.shape = HexLine::Shape::Malformed;
    const std::u16string_view digits = content.substr(1);
    result.digits = digits.size();
    if (!ReadDigits(digits, result)) {
        result.flaw = HexLine::Flaw::NotHexDigit;
        std::size_t i = 0;
        while (HexDigitValue(digits[i]) >= 0) ++i;
        result.column = offset + 2 + i;
    }
    if (result.shape != HexLine::Shape::Record) {
        result.holdsNul = FindUnit(line, u'\0') != std::u16string_view::npos;
        result.holdsCr = FindUnit(content, u'\r') != std::u16string_view::npos;
    }
    return result;
}

}  // namespace tarvik
