// How the conversion job tells the user what went wrong.
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace tarvik {

enum class Failure {
    OpenInput,     // the input could not be opened
    CreateOutput,  // the output could not be created
    ReadInput,     // reading failed after both files were open
    WriteOutput,   // writing failed after both files were open
};

// The text shown to the user for a failure.
std::u16string_view FailureText(Failure failure);

// Receives the two failures the job anticipates. The window shows a message
// box, the command line prints a line, the tests record them.
class FailureReporter {
public:
    virtual ~FailureReporter() = default;
    // path is the input as given; reason is the system's own explanation, or
    // empty when there is none.
    virtual void ReportFailure(Failure failure, std::u16string_view path,
                               std::u16string_view reason) = 0;
};

// A read or write error in the middle of a file. It leaves the conversion job
// after both files are closed; whoever started the job presents it.
class FileError : public std::exception {
public:
    FileError(Failure failure, std::u16string reason)
        : failure_(failure), reason_(std::move(reason)) {}

    Failure failure() const { return failure_; }
    const std::u16string& reason() const { return reason_; }
    const char* what() const noexcept override { return "file read or write error"; }

private:
    Failure failure_;
    std::u16string reason_;
};

}  // namespace tarvik
