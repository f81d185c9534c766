// The interface between the conversion job and the two line converters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvik {

// Takes the output texts of a converter, one piece at a time, in order.
class TextSink {
public:
    virtual ~TextSink() = default;
    virtual void Write(std::u16string_view text) = 0;
    // Where the output stands now, in the sink's own units.
    virtual std::uint64_t Mark() const = 0;
    // Takes back every text written since Mark() gave `mark`.
    virtual void TakeBackTo(std::uint64_t mark) = 0;
};

class ConversionObserver;

// Turns the lines of one input file into output texts. A converter keeps its
// state from line to line and serves exactly one file. It tells its observer,
// if it has one, what it did with every line.
class CLineConverter {
public:
    explicit CLineConverter(ConversionObserver* observer) : observer_(observer) {}
    virtual ~CLineConverter() = default;

    // One input line, without its line end; or the last piece of a line
    // whose earlier pieces came to OnPiece.
    virtual void OnLine(std::u16string_view line, TextSink& out) = 0;

    // A piece of a line too long to be held whole (header mode only): the
    // line goes on in the next call.
    virtual void OnPiece(std::u16string_view /*piece*/, TextSink& /*out*/) {}

    // Called once after the last line, also when the input had no line at all.
    virtual void OnEnd(TextSink& out) = 0;

protected:
    ConversionObserver* observer() const { return observer_; }

private:
    ConversionObserver* observer_;
};

}  // namespace tarvik
