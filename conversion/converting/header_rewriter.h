// Header mode: every line holding "[]" becomes a numbered PROGMEM declaration,
// every other line is copied with a CR LF end.
#pragma once

#include <cstdint>

#include "conversion_observer.h"
#include "line_converter.h"

namespace tarvik {

class CHeaderRewriter final : public CLineConverter {
public:
    explicit CHeaderRewriter(ConversionObserver* observer = nullptr) : CLineConverter(observer) {}

    void OnLine(std::u16string_view line, TextSink& out) override;
    // A line too long to hold is rewritten piece by piece into the same
    // bytes: copied as it comes until "[]" turns up in it, which takes back
    // what was copied of it; after "[]", dropped up to its "{" and the rest
    // copied behind the declaration.
    void OnPiece(std::u16string_view piece, TextSink& out) override;
    void OnEnd(TextSink& out) override;

private:
    // Where a line that comes in pieces stands.
    enum class Long : std::uint8_t {
        None,      // no piece of the line yet
        Copying,   // no "[]" yet: copied as it comes
        Dropping,  // "[]" seen, no "{" after it yet
        Braced,    // "{" seen, nothing after it yet
        Tail,      // what follows the "{" is copied
    };

    void Take(std::u16string_view text, bool ends, TextSink& out);
    void Declare(bool withLineEnd, TextSink& out);

    unsigned declarations_ = 0;  // declaration lines replaced so far
    std::u16string text_;        // the text being written, kept for its capacity
    Long long_ = Long::None;
    std::uint64_t lineMark_ = 0;  // where the long line's output begins
    bool bracket_ = false;        // Copying: the last piece ended in "[", not yet written
};

}  // namespace tarvik
