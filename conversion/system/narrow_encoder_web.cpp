// The system of the page (web/): emscripten's C library, whose texts are
// UTF-8. The page writes its outputs with the encoders it brings
// (web/charset_encoder.h); here only the system's own texts are read.
#include "narrow_encoder.h"
#include "text.h"

namespace tarvik {

std::u16string FromLocaleText(std::string_view bytes) {
    return FromUtf8Name(bytes);
}

}  // namespace tarvik
