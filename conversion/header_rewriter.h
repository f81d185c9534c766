// Header mode: every line holding "[]" becomes a numbered PROGMEM declaration,
// every other line is copied with a CR LF end.
#pragma once

#include "line_converter.h"

namespace tarvik {

class CHeaderRewriter final : public CLineConverter {
public:
    OutputTexts OnLine(std::u16string_view line) override;
    OutputTexts OnEnd() override;

    static bool IsDeclaration(std::u16string_view line);

private:
    unsigned declarations_ = 0;  // declaration lines replaced so far
};

}  // namespace tarvik
