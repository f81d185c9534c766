// Header mode: every line holding "[]" becomes a numbered PROGMEM declaration,
// every other line is copied with a CR LF end.
#pragma once

#include "conversion_observer.h"
#include "line_converter.h"

namespace tarvik {

class CHeaderRewriter final : public CLineConverter {
public:
    explicit CHeaderRewriter(ConversionObserver* observer = nullptr) : CLineConverter(observer) {}

    void OnLine(std::u16string_view line, TextSink& out) override;
    void OnEnd(TextSink& out) override;

private:
    unsigned declarations_ = 0;  // declaration lines replaced so far
    std::u16string text_;        // the text being written, kept for its capacity
};

}  // namespace tarvik
