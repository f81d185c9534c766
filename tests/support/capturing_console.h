// A console that keeps what a run writes to standard output and error.
#pragma once

#include <string>
#include <string_view>

#include "console.h"

namespace tarvik::test {

class CapturingConsole final : public cli::Console {
public:
    void Out(std::u16string_view text) override { out += text; }
    void Error(std::u16string_view text) override { err += text; }
    std::u16string out, err;
};

}  // namespace tarvik::test
