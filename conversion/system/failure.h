// How a conversion ends, and the window's words for the ways it can fail.
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace tarvik {

enum class Outcome {
    Converted,
    InputNotOpened,    // the input could not be opened; nothing was created
    OutputNotCreated,  // the output could not be created
    ReadFailed,        // reading failed after both files were open
    WriteFailed,       // writing failed after both files were open
};

// The window's text for a failed outcome (empty for Converted).
std::u16string_view FailureText(Outcome outcome);

// A read or write error in the middle of a file, as the file seams throw it.
// The conversion job turns it into its outcome.
class FileError : public std::exception {
public:
    FileError(Outcome outcome, std::u16string reason)
        : outcome_(outcome), reason_(std::move(reason)) {}

    Outcome outcome() const { return outcome_; }
    const std::u16string& reason() const { return reason_; }
    const char* what() const noexcept override { return "file read or write error"; }

private:
    Outcome outcome_;
    std::u16string reason_;
};

}  // namespace tarvik
