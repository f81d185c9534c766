// The POSIX side of the narrow encoding: iconv's character sets, and the
// system's own texts in the locale's character set.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "narrow_encoder.h"

namespace tarvik {

// The encoder for a named character set, as iconv knows it.
std::unique_ptr<NarrowEncoder> MakeCharsetEncoder(const char* charset);

// Text the system gives in the locale's character set (strerror), as UTF-16.
// Bytes that are no character of it stand as the lone surrogates
// U+DC80..U+DCFF, as in file names, so that they print as they came.
std::u16string FromLocaleText(std::string_view bytes);

}  // namespace tarvik
