// The interface between the conversion job and the two line converters.
#pragma once

#include <string>
#include <string_view>

namespace tarvik {

// Takes the output texts of a converter, one piece at a time, in order.
class TextSink {
public:
    virtual ~TextSink() = default;
    virtual void Write(std::u16string_view text) = 0;
};

class ConversionObserver;

// Turns the lines of one input file into output texts. A converter keeps its
// state from line to line and serves exactly one file. It tells its observer,
// if it has one, what it did with every line.
class CLineConverter {
public:
    explicit CLineConverter(ConversionObserver* observer) : observer_(observer) {}
    virtual ~CLineConverter() = default;

    // One input line, without its line end.
    virtual void OnLine(std::u16string_view line, TextSink& out) = 0;

    // Called once after the last line, also when the input had no line at all.
    virtual void OnEnd(TextSink& out) = 0;

protected:
    ConversionObserver* observer() const { return observer_; }

private:
    ConversionObserver* observer_;
};

}  // namespace tarvik
