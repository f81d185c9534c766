// The two ways a file is read and converted, chosen by its extension.
#pragma once

#include <string_view>

namespace tarvik {

enum class ConversionMode { Hex, Header };

// ".hex" in any letter case selects HEX mode; every other extension, the empty
// one included, selects header mode.
ConversionMode ModeForExtension(std::u16string_view extension);

}  // namespace tarvik
