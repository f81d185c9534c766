// Text from files and command lines in messages.
#pragma once

#include <string>
#include <string_view>

namespace tarvik {

// A text from a file or the command line as a message shows it, so that it
// cannot upset the terminal: control characters as C escapes ("\r", "\x1B"),
// and the bytes that are no character of the locale's character set (the lone
// surrogates U+DC80..U+DCFF) as "\xE9", as ls and Git show them.
std::u16string Escaped(std::u16string_view text);

}  // namespace tarvik
