// How a conversion ends, and why an operation on a file failed, as codes: the
// front ends choose the words. Where the system refused, its own words come
// along.
#pragma once

#include <exception>
#include <string>
#include <utility>

#include "system_error.h"

namespace tarvik {

enum class Outcome {
    Converted,
    InputNotOpened,    // the input could not be opened; nothing was created
    OutputNotCreated,  // the output could not be created
    ReadFailed,        // reading failed after both files were open
    WriteFailed,       // writing failed after both files were open
    Count,             // not an outcome: how many there are
};

// Why it failed.
struct Cause {
    enum class Code {
        None,
        System,         // the system refused: systemCode and its words
        BigEndianText,  // a header in UTF-16 big-endian, which is not read
        OutputIsInput,  // the output would replace the input itself
        OutputBusy,     // another process is writing the same output
        NoTakingBack,   // an output that is no plain file cannot take back a line begun
        Count,          // not a code: how many there are
    };

    Code code = Code::None;
    unsigned long systemCode = 0;
    std::u16string systemText;  // the system's own words; may be empty

    static Cause Of(Code code) { return {code, 0, {}}; }
    static Cause OfSystem(unsigned long code) {
        return {Code::System, code, SystemErrorText(code)};
    }

    bool operator==(const Cause&) const = default;
};

// A read or write error in the middle of a file, as the file seams throw it.
// The conversion job turns it into its outcome.
class FileError : public std::exception {
public:
    FileError(Outcome outcome, Cause cause) : outcome_(outcome), cause_(std::move(cause)) {}

    Outcome outcome() const { return outcome_; }
    const Cause& cause() const { return cause_; }
    const char* what() const noexcept override { return "file read or write error"; }

private:
    Outcome outcome_;
    Cause cause_;
};

}  // namespace tarvik
