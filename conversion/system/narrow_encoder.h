// Converting output text to the narrow code page of the running system.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "failure.h"

namespace tarvik {

class NarrowEncoder {
public:
    virtual ~NarrowEncoder() = default;
    // Appends the text in the narrow encoding to out; characters without a
    // mapping become the encoding's default character. When the system
    // cannot convert at all, what it could not is left out and the failure
    // is kept until taken.
    virtual void Append(std::u16string_view text, std::string& out) = 0;

    // Replaces out with the text in the narrow encoding.
    void Encode(std::u16string_view text, std::string& out) {
        out.clear();
        Append(text, out);
    }

    // Why the system failed to convert a text since the last call, if it did.
    std::optional<Cause> TakeFailure() { return std::exchange(failure_, std::nullopt); }

protected:
    void Failed(Cause cause) {
        if (!failure_) failure_ = std::move(cause);
    }

private:
    std::optional<Cause> failure_;
};

#ifndef __EMSCRIPTEN__
// On Windows the thread's ANSI code page. On POSIX the character set of the
// locale set from the environment, with "?" for every character it lacks.
// The page (web/) has no system code page: it brings its own encoders.
std::unique_ptr<NarrowEncoder> MakeNativeNarrowEncoder();
#endif

}  // namespace tarvik
