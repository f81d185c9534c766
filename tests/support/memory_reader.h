// An input served from memory, and reading all its lines, for tests of the
// line reader.
#pragma once

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "file_io.h"
#include "line_reader.h"

namespace tarvik::test {

// Serves fixed bytes; the n-th read returns at most steps[n % steps.size()]
// bytes (at least one, so that only the end returns 0).
class MemoryReader final : public ByteReader {
public:
    MemoryReader(std::string_view bytes, std::vector<std::size_t> steps)
        : bytes_(bytes), steps_(std::move(steps)) {
        if (steps_.empty()) steps_.push_back(bytes_.size() + 1);
    }
    std::size_t Read(char* buffer, std::size_t size) override {
        const std::size_t step = std::max<std::size_t>(steps_[reads_++ % steps_.size()], 1);
        const std::size_t count = std::min({size, step, bytes_.size() - position_});
        std::memcpy(buffer, bytes_.data() + position_, count);
        position_ += count;
        return count;
    }
    FileId Id() const override { return {}; }

private:
    std::string_view bytes_;
    std::vector<std::size_t> steps_;
    std::size_t reads_ = 0;
    std::size_t position_ = 0;
};

// Whether the reader started, and the lines it gave.
struct Reading {
    bool started = false;
    std::vector<std::u16string> lines;

    bool operator==(const Reading&) const = default;
};

inline Reading ReadLines(std::unique_ptr<ByteReader> source, ConversionMode mode,
                         std::size_t chunkSize) {
    LineReader reader(std::move(source), mode, chunkSize);
    Reading reading;
    reading.started = reader.Start();
    if (!reading.started) return reading;
    std::u16string_view line;
    while (reader.ReadLine(line)) reading.lines.emplace_back(line);
    return reading;
}

}  // namespace tarvik::test
