// The system of the page (web/): emscripten's C library, whose texts are
// UTF-8. The page writes its outputs with the encoders it brings
// (web/charset_encoder.h), so of this header only the system's own texts are
// read here.
#include "narrow_encoder_posix.h"
#include "text.h"

namespace tarvik {

std::u16string FromLocaleText(std::string_view bytes) {
    return FromUtf8Name(bytes);
}

}  // namespace tarvik
