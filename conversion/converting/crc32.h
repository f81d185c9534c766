// The CRC-32 of zip files, PNG and Ethernet (IEEE 802.3): the reflected
// polynomial 0xEDB88320, all ones in and out. "123456789" gives 0xCBF43926.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace tarvik {

std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

// Eight lower-case hexadecimal digits, as crc32 and zip tools show a CRC.
std::string Crc32Text(std::uint32_t crc);

}  // namespace tarvik
