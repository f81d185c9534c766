/*
 * Builds frames for the wire and finds them again in the bytes that arrive. EncodeFrame lays out
 * start byte, length, type, sequence and payload, then appends a CRC over length and body, high
 * byte first. FrameDecoder keeps arrived bytes in a deque, and Next scans them for a start byte,
 * checks its length against the taken set, then checks the CRC. Any mismatch drops just that start
 * byte so the search resumes after it, and every dropped byte is counted by Drop.
 */
#include "frame.h"

#include <algorithm>

#include "fv1_protocol.h"

namespace tarvik::board {

namespace protocol = fv1_protocol;

std::size_t FrameSize(std::size_t payload) {
    return protocol::kHeaderBytes + protocol::kMinBody + payload + protocol::kCrcBytes;
}

std::uint16_t FrameCrc(std::span<const std::uint8_t> bytes) {
    std::uint16_t crc = protocol::kCrcInitial;
    for (const std::uint8_t byte : bytes) crc = protocol::crcUpdate(crc, byte);
    return crc;
}

std::vector<std::uint8_t> EncodeFrame(std::uint8_t type, std::uint8_t sequence,
                                      std::span<const std::uint8_t> payload) {
    // Sized to the whole frame, then shrunk by the CRC's bytes below, so the CRC can be computed
    // over the rest and appended.
    std::vector<std::uint8_t> frame(FrameSize(payload.size()));
    frame[0] = protocol::kStart;
    // The length byte counts the body: kMinBody plus the payload.
    frame[1] = static_cast<std::uint8_t>(protocol::kMinBody + payload.size());
    frame[2] = type;
    frame[3] = sequence;
    // The payload begins at index 4, after start, length, type and sequence.
    std::copy(payload.begin(), payload.end(), frame.begin() + 4);
    frame.resize(frame.size() - protocol::kCrcBytes);
    // Skipping the start byte, the CRC covers length and body, as the decoder checks it.
    const std::uint16_t crc = FrameCrc(std::span(frame).subspan(1));
    frame.push_back(static_cast<std::uint8_t>(crc >> 8));
    frame.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    return frame;
}

BodyLengths AnyBodyLength() {
    BodyLengths lengths;
    // Both ends are included.
    for (std::size_t length = protocol::kMinBody; length <= protocol::kMaxBody; ++length) {
        lengths.set(length);
    }
    return lengths;
}

void FrameDecoder::Feed(std::span<const std::uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

void FrameDecoder::Drop(std::size_t count) {
    // Count must not exceed the bytes held.
    bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(count));
    discarded_ += count;
}

void FrameDecoder::DropStart() {
    if (!bytes_.empty()) Drop(1);
}

std::optional<Frame> FrameDecoder::Next() {
    for (;;) {
        const auto start = std::find(bytes_.begin(), bytes_.end(), protocol::kStart);
        // With no start byte found, every byte held is dropped and counted.
        Drop(static_cast<std::size_t>(start - bytes_.begin()));
        // The length byte at index 1 must have arrived before it can be judged.
        if (bytes_.size() < protocol::kHeaderBytes) return std::nullopt;
        const std::size_t length = bytes_[1];
        if (length < protocol::kMinBody || !lengths_.test(length)) {
            // Only the start byte goes, so a real frame beginning inside these bytes is still
            // found.
            Drop(1);
            continue;
        }
        const std::size_t size = protocol::kHeaderBytes + length + protocol::kCrcBytes;
        if (bytes_.size() < size) return std::nullopt;
        const std::vector<std::uint8_t> frame(bytes_.begin(),
                                              bytes_.begin() + static_cast<std::ptrdiff_t>(size));
        // The same span EncodeFrame covered: the length byte plus `length` body bytes.
        const std::uint16_t crc = FrameCrc(std::span(frame).subspan(1, 1 + length));
        // A failed check drops one byte, not the whole span.
        if (crc != (frame[size - 2] << 8 | frame[size - 1])) {
            Drop(1);
            continue;
        }
        // A good frame leaves the buffer without counting as discarded.
        bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(size));
        return Frame{frame[2], frame[3],
                     std::vector<std::uint8_t>(frame.begin() + 4, frame.end() - 2)};
    }
}

}  // namespace tarvik::board
