/*
 * Computes the CRC-32 of a byte span using a 256-entry table built at compile time, and formats a
 * CRC as hexadecimal text.
 */
#include "crc32.h"

#include <array>

namespace tarvik {

namespace {

// The CRC of every byte value alone, so that a byte costs one look-up.
constexpr std::array<std::uint32_t, 256> MakeTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t value = 0; value < table.size(); ++value) {
        std::uint32_t crc = value;
        // Each of the eight steps shifts out one bit, the lowest first, and folds in the
        // polynomial when that bit was 1.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ ((crc & 1) ? 0xEDB88320u : 0u);
        table[value] = crc;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kTable = MakeTable();

}  // namespace

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    // The running CRC's low byte, mixed with the input byte, picks the entry that stands for those
    // eight shifts at once.
    for (const std::uint8_t byte : bytes) crc = (crc >> 8) ^ kTable[(crc ^ byte) & 0xFF];
    return crc ^ 0xFFFFFFFFu;
}

std::string Crc32Text(std::uint32_t crc) {
    std::string text(8, '0');
    // Filled from the last character back, four bits at a time, so 0x1F gives "0000001f".
    for (std::size_t i = 8; i-- > 0; crc >>= 4) text[i] = "0123456789abcdef"[crc & 0xF];
    return text;
}

}  // namespace tarvik
