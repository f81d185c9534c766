// HEX mode: every line of the exact 4-byte data record shape becomes one row
// of four byte literals, 128 rows to an array.
#pragma once

#include "conversion_observer.h"
#include "line_converter.h"

namespace tarvik {

class CHexRecordConverter final : public CLineConverter {
public:
    explicit CHexRecordConverter(ConversionObserver* observer = nullptr)
        : CLineConverter(observer) {}

    void OnLine(std::u16string_view line, TextSink& out) override;
    void OnEnd(TextSink& out) override;

private:
    unsigned rows_ = 0;  // rows written so far
};

}  // namespace tarvik
