// How tarvik-cli's lines look: every one begins "tarvik-cli: ", names a file
// as the user typed it, and is in the user's language.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "console.h"
#include "failure.h"
#include "finding_log.h"
#include "language.h"

namespace tarvik::cli {

// "FILE:LINE", or "FILE" for line 0, the file shown as typed.
std::u16string Place(std::u16string_view path, std::size_t line);

class Printer {
public:
    Printer(Console& console, Language language) : console_(console), language_(language) {}

    Language language() const { return language_; }

    // "tarvik-cli: PLACE: text" on standard error.
    void Problem(std::u16string_view place, std::u16string_view text);
    // "tarvik-cli: text", for a text that names its place itself.
    void Problem(std::u16string_view text);
    // The problem and the usage lines.
    void UsageError(std::u16string_view problem);
    // "tarvik-cli: FILE: failure (cause)"
    void Failure(std::u16string_view path, Outcome outcome, const Cause& cause);
    // "tarvik-cli: PLACE: warning: text"
    void Warning(std::u16string_view place, std::u16string_view text);
    // "tarvik-cli: FILE:LINE: warning: text", or "FILE: warning: text" for the
    // file as a whole.
    void Warnings(std::u16string_view path, const FindingLog& log);
    // A line on standard output.
    void Out(std::u16string_view text);

private:
    Console& console_;
    Language language_;
};

}  // namespace tarvik::cli
