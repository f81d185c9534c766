// HEX mode: every 4-byte data record becomes one row of four byte literals,
// 128 rows to an array.
#pragma once

#include "line_converter.h"

namespace tarvik {

class CHexRecordConverter final : public CLineConverter {
public:
    static constexpr unsigned kRowsPerArray = 128;

    OutputTexts OnLine(std::u16string_view line) override;
    OutputTexts OnEnd() override;

    // True for a line of exactly 19 characters that starts with ":04" and has
    // the data record type "00". Nothing else in the line is examined.
    static bool IsDataRecord(std::u16string_view line);

private:
    unsigned rows_ = 0;  // data records emitted so far
};

}  // namespace tarvik
