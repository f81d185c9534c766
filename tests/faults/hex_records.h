// HEX inputs of any size for the fault tests.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace tarvik::test {

// One Intel HEX record with its checksum, LF-ended.
inline std::string HexRecord(unsigned address, unsigned type, std::uint32_t data, int dataBytes) {
    unsigned sum = static_cast<unsigned>(dataBytes) + (address >> 8) + (address & 0xFF) + type;
    char line[32];
    int length = std::snprintf(line, sizeof line, ":%02X%04X%02X", dataBytes, address, type);
    for (int i = dataBytes - 1; i >= 0; --i) {
        const unsigned byte = (data >> (8 * i)) & 0xFF;
        sum += byte;
        length +=
            std::snprintf(line + length, sizeof line - static_cast<unsigned>(length), "%02X", byte);
    }
    std::snprintf(line + length, sizeof line - static_cast<unsigned>(length), "%02X\n",
                  (0x100 - (sum & 0xFF)) & 0xFF);
    return line;
}

// count 4-byte data records from address 0, an extended linear address record
// before every 64 KB, and the end-of-file record; valid throughout, so that
// tarvik-cli has nothing to warn about.
inline std::string HexRecords(int count) {
    std::string hex;
    for (int i = 0; i < count; ++i) {
        const auto address = static_cast<unsigned>(i) * 4;
        if (address % 0x10000 == 0) hex += HexRecord(0, 4, address >> 16, 2);
        hex += HexRecord(address & 0xFFFF, 0, static_cast<std::uint32_t>(i) * 2654435761u, 4);
    }
    return hex + ":00000001FF\n";
}

}  // namespace tarvik::test
