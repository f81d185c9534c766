// The interface between the conversion job and the two line converters.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvik {

// Pieces of output text a converter hands back, in the order they are written.
using OutputTexts = std::vector<std::u16string>;

// Turns the lines of one input file into output texts. A converter keeps its
// state from line to line and serves exactly one file.
class CLineConverter {
public:
    virtual ~CLineConverter() = default;

    // One input line, without its line end.
    virtual OutputTexts OnLine(std::u16string_view line) = 0;

    // Called once after the last line, also when the input had no line at all.
    virtual OutputTexts OnEnd() = 0;
};

// "const unsigned char ROM_nn[] PROGMEM = {" CR LF, the opening both converters
// write; the number has at least two digits.
std::u16string FormatArrayOpening(unsigned number);

}  // namespace tarvik
