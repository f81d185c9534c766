#include <algorithm>
#include <array>

#include "serial_port.h"

namespace tarvik {

// Windows names a device by the bus that found it: a USB serial adapter or
// an Arduino's own USB chip enumerates under "USB", FTDI's driver under a
// bus of its own; a port of the board (COM1) under "ACPI", a Bluetooth link
// under "BTHENUM".
bool IsUsbHardwareId(std::u16string_view hardwareId) {
    constexpr std::array<std::u16string_view, 2> kUsbBuses{u"USB\\", u"FTDIBUS\\"};
    const auto upper = [](char16_t c) {
        return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
    };
    return std::any_of(kUsbBuses.begin(), kUsbBuses.end(), [&](std::u16string_view bus) {
        return hardwareId.size() > bus.size() &&
               std::equal(bus.begin(), bus.end(), hardwareId.begin(),
                          [&](char16_t a, char16_t b) { return a == upper(b); });
    });
}

}  // namespace tarvik
