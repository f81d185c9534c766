// Intel HEX records for the C++ tests, written the way the producers write
// them: upper-case digits, a correct checksum.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarvik::test {

// One record without its line end.
inline std::string HexRecord(std::uint8_t type, std::uint16_t address,
                             const std::vector<std::uint8_t>& data = {}) {
    std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(data.size()),
                                    static_cast<std::uint8_t>(address >> 8),
                                    static_cast<std::uint8_t>(address & 0xFF), type};
    bytes.insert(bytes.end(), data.begin(), data.end());
    unsigned sum = 0;
    for (const std::uint8_t byte : bytes) sum += byte;
    bytes.push_back(static_cast<std::uint8_t>(0x100 - (sum & 0xFF)));
    std::string line = ":";
    for (const std::uint8_t byte : bytes) {
        line += "0123456789ABCDEF"[byte >> 4];
        line += "0123456789ABCDEF"[byte & 0xF];
    }
    return line;
}

// A data record and its LF.
inline std::string HexData(std::uint16_t address, const std::vector<std::uint8_t>& data) {
    return HexRecord(0, address, data) + "\n";
}

// count 4-byte data records from address 0, an extended linear address record
// before every 64 KB, and the end-of-file record, each ended by LF; valid
// throughout, so that tarvik-cli has nothing to warn about.
inline std::string HexRecords(int count) {
    std::string hex;
    for (int i = 0; i < count; ++i) {
        const auto address = static_cast<std::uint32_t>(i) * 4;
        if (address % 0x10000 == 0) {
            hex += HexRecord(4, 0,
                             {static_cast<std::uint8_t>(address >> 24),
                              static_cast<std::uint8_t>(address >> 16)}) +
                   "\n";
        }
        const std::uint32_t word = static_cast<std::uint32_t>(i) * 2654435761u;
        hex +=
            HexData(static_cast<std::uint16_t>(address & 0xFFFF),
                    {static_cast<std::uint8_t>(word >> 24), static_cast<std::uint8_t>(word >> 16),
                     static_cast<std::uint8_t>(word >> 8), static_cast<std::uint8_t>(word)});
    }
    return hex + HexRecord(1, 0) + "\n";
}

}  // namespace tarvik::test
