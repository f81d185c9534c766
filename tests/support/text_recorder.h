// A sink that keeps every text a converter writes, for tests and fuzz targets.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "line_converter.h"

namespace tarvik::test {

class TextRecorder final : public TextSink {
public:
    void Write(std::u16string_view text) override { texts.emplace_back(text); }
    std::uint64_t Mark() const override { return texts.size(); }
    void TakeBackTo(std::uint64_t mark) override { texts.resize(static_cast<std::size_t>(mark)); }

    // The texts since the last call, and forgets them.
    std::vector<std::u16string> Take() { return std::exchange(texts, {}); }
    std::u16string Joined() const {
        std::u16string all;
        for (const std::u16string& text : texts) all += text;
        return all;
    }

    std::vector<std::u16string> texts;
};

}  // namespace tarvik::test
