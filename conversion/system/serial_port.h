// The serial port seam: a board on a USB serial port (or a pseudo-terminal),
// raw bytes at 115200 baud, 8 data bits, no parity, one stop bit. Each
// platform implements it once; tests may put their own in place.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik {

// The line failed after the port was open: unplugged, closed, or an I/O
// error. reason() is the system's text, empty where it gave none.
class PortError : public std::exception {
public:
    explicit PortError(std::u16string reason) : reason_(std::move(reason)) {}
    const std::u16string& reason() const { return reason_; }
    const char* what() const noexcept override { return "serial port failed"; }

private:
    std::u16string reason_;
};

class SerialPort {
public:
    virtual ~SerialPort() = default;

    // Hands every byte to the line; throws PortError when it cannot.
    virtual void Write(std::span<const std::uint8_t> bytes) = 0;

    // Waits at most `timeout` for bytes and returns how many it put into the
    // buffer: what has arrived, up to its size, or 0 when nothing came in
    // time. Throws PortError when the line is gone.
    virtual std::size_t Read(std::span<std::uint8_t> buffer, std::chrono::milliseconds timeout) = 0;
};

// Why a port could not be opened.
enum class PortProblem {
    None,
    Missing,           // no such port
    Busy,              // another program holds it
    PermissionDenied,  // the user may not open it
    NotSerial,         // it is no serial port (a file, say)
    Other,
};

struct PortOpenResult {
    std::unique_ptr<SerialPort> port;
    PortProblem problem = PortProblem::None;
    std::u16string reason;  // the system's text
};

// Opens the port by its name: a device path (/dev/ttyACM0, a
// /dev/serial/by-id/... link, a pseudo-terminal) on POSIX; COM3 or
// \\.\COM12 on Windows. Sets it to 115200 baud 8N1, raw, without flow
// control, and raises DTR and RTS where the port has them (a port without
// modem-control lines is no error). Input that was waiting is discarded.
PortOpenResult OpenSerialPort(std::u16string_view name);

// The USB serial ports present, by name, sorted: Linux
// /dev/serial/by-id/*, macOS /dev/cu.usb*, Windows the COM ports the
// system lists.
std::vector<std::u16string> ListSerialPorts();

// Where ListSerialPorts looks, as a path or pattern for messages.
std::u16string_view SerialPortPlace();

}  // namespace tarvik
