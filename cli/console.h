// Where tarvik-cli's own texts go, and in which language.
#pragma once

#include <string>
#include <string_view>

#include "language.h"
#include "narrow_encoder.h"
#include "shown_text.h"

namespace tarvik::cli {

class Console {
public:
    virtual ~Console() = default;
    virtual void Out(std::u16string_view text) = 0;
    virtual void Error(std::u16string_view text) = 0;
};

// A path as the messages show it: on POSIX the name's bytes read in the
// locale's character set, on Windows the path itself; escaped either way.
std::u16string ShownName(std::u16string_view path);

// Writes to the standard streams in the same narrow encoding as the headers;
// the lone surrogates U+DC80..U+DCFF stand for bytes written as they are.
class StdioConsole final : public Console {
public:
    explicit StdioConsole(NarrowEncoder& encoder) : encoder_(encoder) {}
    void Out(std::u16string_view text) override;
    void Error(std::u16string_view text) override;

private:
    void Put(std::u16string_view text, bool error);

    NarrowEncoder& encoder_;
    std::string bytes_;
};

// Japanese when the user's language is Japanese and the encoding can write
// it; English otherwise. POSIX asks LC_ALL, LC_MESSAGES and LANG in turn,
// Windows the user's interface language.
Language UserLanguage(NarrowEncoder& encoder);

}  // namespace tarvik::cli
