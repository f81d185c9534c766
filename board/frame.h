// The frames of the programmer's serial protocol (firmware/PROTOCOL.md):
// a start byte, the body's length, the body (type, sequence number,
// payload) and a CRC-16 of length and body. The numbers come from the
// firmware's own fv1_protocol.h (the tarvik_protocol target), so that both
// sides read them in one place.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

namespace tarvik::board {

struct Frame {
    std::uint8_t type = 0;
    std::uint8_t sequence = 0;
    std::vector<std::uint8_t> payload;

    // The payload's length as the protocol's decoders take it: a frame's
    // body never holds more than 255 bytes.
    std::uint8_t PayloadLength() const { return static_cast<std::uint8_t>(payload.size()); }
};

// The CRC the frames carry, over the given bytes.
std::uint16_t FrameCrc(std::span<const std::uint8_t> bytes);

// The bytes of one frame on the wire.
std::vector<std::uint8_t> EncodeFrame(std::uint8_t type, std::uint8_t sequence,
                                      std::span<const std::uint8_t> payload);

// How many bytes a frame with this much payload takes on the wire.
std::size_t FrameSize(std::size_t payload);

// The body lengths a reader takes, by value.
using BodyLengths = std::bitset<256>;
// Every length a frame may have.
BodyLengths AnyBodyLength();

// Finds the frames in the bytes that arrive. Whatever is no frame (noise, a
// boot loader's answer, a damaged frame, another program's output) is
// passed over and counted: a byte that looked like a frame's start but did
// not begin one is dropped, and the search goes on from the next byte. A
// start followed by a length not taken is no frame either, so a start byte
// that lost its length does not swallow the frames after it.
class FrameDecoder {
public:
    explicit FrameDecoder(const BodyLengths& lengths = AnyBodyLength()) : lengths_(lengths) {}

    // The lengths taken from now on.
    void Expect(const BodyLengths& lengths) { lengths_ = lengths; }
    void Feed(std::span<const std::uint8_t> bytes);
    // The next complete frame, or nothing until more bytes have come.
    std::optional<Frame> Next();
    // A frame has begun and waits for its other bytes (after Next() found
    // none).
    bool Pending() const { return !bytes_.empty(); }
    // Gives up on the frame begun: its start byte is passed over and the
    // search goes on from the byte after it.
    void DropStart();
    // Bytes passed over so far.
    std::size_t discarded() const { return discarded_; }

private:
    void Drop(std::size_t count);

    BodyLengths lengths_;
    std::deque<std::uint8_t> bytes_;
    std::size_t discarded_ = 0;
};

}  // namespace tarvik::board
