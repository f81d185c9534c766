#include "hex_record_converter.h"

namespace tarvik {

namespace {

constexpr std::size_t kRecordLength = 19;
constexpr std::size_t kTypePosition = 7;
constexpr std::size_t kFirstDataPosition = 9;

// "0x%s,0x%s,0x%s,0x%s," CR LF with the four two-character data pieces.
std::u16string FormatRow(std::u16string_view record) {
    std::u16string row = u"0x__,0x__,0x__,0x__,\r\n";
    for (std::size_t i = 0; i < 4; ++i) {
        row[2 + 5 * i] = record[kFirstDataPosition + 2 * i];
        row[3 + 5 * i] = record[kFirstDataPosition + 2 * i + 1];
    }
    return row;
}

}  // namespace

bool CHexRecordConverter::IsDataRecord(std::u16string_view line) {
    // Start-address records (types 03 and 05) share the length and byte count of
    // a data record, but their bytes are no part of the program image.
    return line.size() == kRecordLength && line[0] == u':' && line[1] == u'0' && line[2] == u'4' &&
           line[kTypePosition] == u'0' && line[kTypePosition + 1] == u'0';
}

OutputTexts CHexRecordConverter::OnLine(std::u16string_view line) {
    OutputTexts texts;
    if (!IsDataRecord(line)) return texts;
    texts.reserve(2);
    if (rows_ == 0) {
        texts.push_back(FormatArrayOpening(0));
    } else if (rows_ % kRowsPerArray == 0) {
        texts.push_back(u"};\r\n" + FormatArrayOpening(rows_ / kRowsPerArray));
    }
    texts.push_back(FormatRow(line));
    ++rows_;
    return texts;
}

OutputTexts CHexRecordConverter::OnEnd() {
    return {u"};\r\n"};
}

}  // namespace tarvik
