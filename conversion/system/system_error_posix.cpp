/*
 * Gives errno's system text, converted from the locale's character set.
 */
#include <cstring>

#include "narrow_encoder_posix.h"
#include "system_error.h"

namespace tarvik {

std::u16string SystemErrorText(unsigned long code) {
    return FromLocaleText(std::strerror(static_cast<int>(code)));
}

}  // namespace tarvik
