// The page's narrow encoders: the page has no iconv and no system code page,
// so it brings its own for the three character sets it writes. Each gives the
// bytes tarvik-cli gives in a locale of that character set, "?" for a
// character the set lacks.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "narrow_encoder.h"

namespace tarvik::web {

enum class Charset { Cp932, Cp1252, Utf8 };

// "932", "1252" or "utf-8", as the page's menu names them.
std::optional<Charset> CharsetNamed(std::string_view name);

std::unique_ptr<NarrowEncoder> MakeCharsetEncoder(Charset charset);

}  // namespace tarvik::web
