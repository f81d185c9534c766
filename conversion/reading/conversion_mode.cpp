/*
 * Chooses the conversion mode from an extension: HEX for .hex, header mode for any other.
 */
#include "conversion_mode.h"

#include "path_parts.h"

namespace tarvik {

ConversionMode ModeForExtension(std::u16string_view extension) {
    return HasExtension(extension, u".hex") ? ConversionMode::Hex : ConversionMode::Header;
}

}  // namespace tarvik
