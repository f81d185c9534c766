// The frames of the programmer's serial protocol (firmware/PROTOCOL.md):
// a start byte, the body's length, the body (type, sequence number,
// payload) and a CRC-16 of length and body. The numbers come from the
// firmware's own fv1_protocol.h, so that both sides read them in one place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

#include "fv1_protocol.h"

namespace tarvik::board {

namespace protocol = fv1_protocol;

struct Frame {
    std::uint8_t type = 0;
    std::uint8_t sequence = 0;
    std::vector<std::uint8_t> payload;
};

// The CRC the frames carry, over the given bytes.
std::uint16_t FrameCrc(std::span<const std::uint8_t> bytes);

// The bytes of one frame on the wire.
std::vector<std::uint8_t> EncodeFrame(std::uint8_t type, std::uint8_t sequence,
                                      std::span<const std::uint8_t> payload);

// How many bytes a frame with this much payload takes on the wire.
constexpr std::size_t FrameSize(std::size_t payload) {
    return protocol::kHeaderBytes + protocol::kMinBody + payload + protocol::kCrcBytes;
}

// Finds the frames in the bytes that arrive. Whatever is no frame (noise, a
// boot loader's answer, a damaged frame, another program's output) is
// passed over and counted: a byte that looked like a frame's start but did
// not begin one is dropped, and the search goes on from the next byte.
class FrameDecoder {
public:
    void Feed(std::span<const std::uint8_t> bytes);
    // The next complete frame, or nothing until more bytes have come.
    std::optional<Frame> Next();
    // Bytes passed over so far.
    std::size_t discarded() const { return discarded_; }

private:
    void Drop(std::size_t count);

    std::deque<std::uint8_t> bytes_;
    std::size_t discarded_ = 0;
};

}  // namespace tarvik::board
