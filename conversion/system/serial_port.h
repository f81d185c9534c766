// The serial port seam: a board on a USB serial port (or a pseudo-terminal),
// raw bytes at kPortOpenBaud, 8 data bits, no parity, one stop bit. Each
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

// The baud rate every port opens at: the programmer's.
inline constexpr unsigned kPortOpenBaud = 115200;
// How long a reset holds DTR and RTS low: long enough for any board.
inline constexpr std::chrono::milliseconds kResetPulse{100};

// The line failed after the port was open: unplugged, closed, or an I/O
// error. reason() is the system's text, empty where the other end went away
// (unplugged, closed): however the system tells that, it is told alike.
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

    // Sets the line to another baud rate (8N1 stays); throws PortError when
    // the port refuses it. The port opens at kPortOpenBaud.
    virtual void SetBaud(unsigned /*baud*/) {}

    // Pulls DTR and RTS low for kResetPulse, then raises them again, as an
    // Arduino's reset circuit needs to reset the board, and discards the
    // input that was waiting. False on a port without modem-control lines (a
    // pseudo-terminal): nothing was reset.
    virtual bool PulseReset() { return false; }
};

// Why a port could not be opened.
enum class PortProblem {
    None,
    Missing,           // no such port
    Busy,              // another program holds it
    PermissionDenied,  // the user may not open it
    NotSerial,         // it is no serial port (a file, say)
    ThisTerminal,      // the terminal tarvik runs in, or one of its standard streams
    HeldElsewhere,     // another process has it open; holder says which
    Other,
};

// A process that has the port open (Linux).
struct PortHolder {
    std::uint64_t pid = 0;
    std::u16string name;  // its command name, as /proc/PID/comm gives it
};

struct PortOpenResult {
    std::unique_ptr<SerialPort> port;
    PortProblem problem = PortProblem::None;
    std::u16string reason;  // the system's text
    PortHolder holder;      // with HeldElsewhere
};

// Opens the port by its name: a device path (/dev/ttyACM0, a
// /dev/serial/by-id/... link, a pseudo-terminal) on POSIX; COM3 or
// \\.\COM12 on Windows. Sets it to kPortOpenBaud 8N1, raw, without flow
// control, and raises DTR and RTS where the port has them (a port without
// modem-control lines is no error). Input that was waiting is discarded.
// The port's own settings come back when the SerialPort goes.
//
// On POSIX it refuses, before it changes or sends anything, the terminal the
// program runs in and any terminal that is one of its standard streams; it
// holds the port for itself (TIOCEXCL and an exclusive flock) and, on
// Linux, refuses a port that another process has open, naming it, as a
// serial monitor there would take the board's answers. On Windows the
// system gives a port to one program at a time.
PortOpenResult OpenSerialPort(std::u16string_view name);

// The USB serial ports present, by name, sorted: Linux
// /dev/serial/by-id/*, macOS /dev/cu.usb*, Windows the COM ports of
// devices on a USB bus (not the board's own COM1).
std::vector<std::u16string> ListSerialPorts();

// Whether a Windows device with this hardware ID ("USB\VID_2341&PID_0043",
// "FTDIBUS\VID_0403+...", "ACPI\PNP0501") sits on a USB bus. Every
// platform has it, so that it can be tested anywhere.
bool IsUsbHardwareId(std::u16string_view hardwareId);

// Whether the path names a serial line or a terminal, into which bytes
// written to it would go rather than into a file: on POSIX any terminal
// device (serial ports and pseudo-terminals are terminals), told without
// opening it where the system can (Linux); on Windows a COM port's or the
// console's device name.
bool IsLineOrTerminal(std::u16string_view path);

// Where ListSerialPorts looks, as a path or pattern for messages.
std::u16string_view SerialPortPlace();

// The serial ports a program works with, and the clock their lines keep
// time by: the system's (OpenSerialPort, ListSerialPorts, IsLineOrTerminal
// and the steady clock), or a test's, whose simulated board keeps a time of its own.
class SerialPorts {
public:
    virtual ~SerialPorts() = default;
    virtual PortOpenResult Open(std::u16string_view name) = 0;
    virtual std::vector<std::u16string> List() = 0;
    // Whether a path names a line or a terminal (IsLineOrTerminal).
    virtual bool IsLine(std::u16string_view path) const = 0;
    // Where List looks, for messages.
    virtual std::u16string_view Place() const = 0;
    virtual std::chrono::steady_clock::time_point Now() const = 0;
};

// The system's; a page has none.
SerialPorts& NativeSerialPorts();

}  // namespace tarvik
