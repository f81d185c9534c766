/*
 * Serves SerialPorts from the system's own port functions and steady clock, through one object
 * made on first use.
 */
#include "serial_port.h"

namespace tarvik {

namespace {

class SystemSerialPorts final : public SerialPorts {
public:
    PortOpenResult Open(std::u16string_view name) override { return OpenSerialPort(name); }
    std::vector<std::u16string> List() override { return ListSerialPorts(); }
    bool IsLine(std::u16string_view path) const override { return IsLineOrTerminal(path); }
    std::u16string_view Place() const override { return SerialPortPlace(); }
    std::chrono::steady_clock::time_point Now() const override {
        return std::chrono::steady_clock::now();
    }
};

}  // namespace

SerialPorts& NativeSerialPorts() {
    // Built on the first call and shared by every caller after it.
    static SystemSerialPorts ports;
    return ports;
}

}  // namespace tarvik
