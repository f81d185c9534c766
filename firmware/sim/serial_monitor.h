// The sketch's serial output, read as lines. Every byte is passed on to a
// stream as it arrives (carriage returns dropped), and the first line that
// begins with "done:" or "error:" is the sketch's final word.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace fv1sim {

class SerialMonitor {
public:
    static constexpr std::string_view kSuccessLine = "done: 4096 bytes written and verified";

    explicit SerialMonitor(std::ostream& relay) : relay_(relay) {}

    void Receive(uint8_t byte);
    // Ends a last line that has no line feed, so that the relay ends in one.
    void Close();

    bool Finished() const { return final_line_.has_value(); }
    bool Succeeded() const { return final_line_ == kSuccessLine; }

private:
    std::ostream& relay_;
    std::string line_;
    std::optional<std::string> final_line_;
};

}  // namespace fv1sim
