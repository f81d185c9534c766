#include "hex_record_converter.h"

namespace tarvik {

namespace {

constexpr std::size_t kRecordLength = 19;
constexpr std::size_t kTypePosition = 7;
constexpr std::size_t kFirstDataPosition = 9;

std::u16string FormatRow(std::u16string_view record) {
    std::u16string row;
    row.reserve(22);
    for (std::size_t i = 0; i < 4; ++i) {
        row += u"0x";
        row += record.substr(kFirstDataPosition + 2 * i, 2);
        row += u',';
    }
    row += u"\r\n";
    return row;
}

}  // namespace

bool CHexRecordConverter::IsDataRecord(std::u16string_view line) {
    // Start-address records (types 03 and 05) share the length and byte count of
    // a data record, but their bytes are no part of the program image.
    return line.size() == kRecordLength && line.starts_with(u":04") &&
           line.substr(kTypePosition, 2) == u"00";
}

OutputTexts CHexRecordConverter::OnLine(std::u16string_view line) {
    OutputTexts texts;
    if (!IsDataRecord(line)) return texts;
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
