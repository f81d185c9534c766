// The written header, line by line: a line whose last byte, blanks aside, is
// 0x5C ends in a backslash to a C compiler, which joins the next line to it.
// That is meant where the text has a backslash there; where another character
// was written with that byte (the second byte of a double-byte character, or
// a character such as the yen sign that the code page writes as 0x5C), it is
// not. A line ending in the trigraph for a backslash (two question marks and a
// slash) does the same to a compiler that reads trigraphs.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "finding_log.h"
#include "narrow_encoder.h"

namespace tarvik {

class WrittenLineCheck {
public:
    // encoder: the one the header is written with.
    WrittenLineCheck(FindingLog& log, NarrowEncoder& encoder) : log_(log), encoder_(encoder) {}

    // A text and its bytes as written; line is the input line they belong to.
    void OnWrite(std::u16string_view text, std::string_view bytes, std::size_t line);
    // What was written of the line begun is taken back.
    void TakeBack() {
        pendingText_.clear();
        pendingBytes_.clear();
    }

private:
    void CheckLine(std::u16string_view text, std::string_view bytes, std::size_t line);

    FindingLog& log_;
    NarrowEncoder& encoder_;
    // The start of a line whose end was not written yet; of a line written
    // in pieces (longer than any header's), only its last characters.
    std::u16string pendingText_;
    std::string pendingBytes_;
    std::string character_;  // the bytes of one character
};

}  // namespace tarvik
