// The lead bytes of the narrow code page the headers are written in.
#include "diagnostics.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <climits>
#include <cstdlib>
#include <cwchar>
#endif

namespace tarvik::cli {

#ifdef _WIN32

LeadBytes NativeLeadBytes() {
    LeadBytes leads;
    CPINFO info{};
    if (!GetCPInfo(CP_THREAD_ACP, &info) || info.MaxCharSize != 2) return leads;
    // Pairs of first and last lead byte, ended by a pair of zeros.
    for (std::size_t i = 0; i + 1 < MAX_LEADBYTES && info.LeadByte[i] != 0; i += 2) {
        for (unsigned byte = info.LeadByte[i]; byte <= info.LeadByte[i + 1]; ++byte) {
            leads.lead[byte] = true;
        }
    }
    return leads;
}

#else

LeadBytes NativeLeadBytes() {
    LeadBytes leads;
    // Character sets of one or two bytes a character; in wider ones (UTF-8,
    // EUC-JP) no character ends in a byte below 0x80.
    if (MB_CUR_MAX != 2) return leads;
    for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
        std::mbstate_t state{};
        const char c = static_cast<char>(byte);
        leads.lead[byte] = std::mbrlen(&c, 1, &state) == static_cast<std::size_t>(-2);
    }
    return leads;
}

#endif

}  // namespace tarvik::cli
