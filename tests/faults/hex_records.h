// HEX inputs of any size for the fault tests.
#pragma once

#include <cstdio>
#include <string>

namespace tarvik::test {

// An extended-address record, count 4-byte data records and the end-of-file
// record, LF line ends.
inline std::string HexRecords(int count) {
    std::string hex = ":020000040000FA\n";
    char line[32];
    for (int i = 0; i < count; ++i) {
        std::snprintf(line, sizeof line, ":04%04X00%08X00\n", (i * 4) & 0xFFFF,
                      static_cast<unsigned>(i) * 2654435761u);
        hex += line;
    }
    return hex + ":00000001FF\n";
}

}  // namespace tarvik::test
