#include <windows.h>
// (windows.h first: these need its types; initguid.h makes devguid.h define
// the GUIDs it declares.)
#include <devguid.h>
#include <initguid.h>
#include <setupapi.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "serial_port.h"
#include "system_error.h"
#include "text.h"
#include "wide_text.h"
#include "win32_handle.h"

namespace tarvik {

namespace {

constexpr std::u16string_view kPortPlace = u"COM ports of USB devices";

// COMn names a port only through the device namespace beyond COM9; there
// it works for every number.
std::u16string DevicePath(std::u16string_view name) {
    const bool bare = name.size() > 3 && (name[0] == u'C' || name[0] == u'c') &&
                      (name[1] == u'O' || name[1] == u'o') &&
                      (name[2] == u'M' || name[2] == u'm') &&
                      std::all_of(name.begin() + 3, name.end(),
                                  [](char16_t c) { return c >= u'0' && c <= u'9'; });
    std::u16string path(bare ? u"\\\\.\\" : u"");
    return path.append(name);
}

PortProblem ProblemOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
            return PortProblem::Missing;
        // Windows opens a serial port for one program at a time and refuses
        // the next with "access denied".
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
            return PortProblem::Busy;
        default:
            return PortProblem::Other;
    }
}

using win32::Handle;

// Holds the port; gives it back with the settings and timeouts it had.
class Win32SerialPort final : public SerialPort {
public:
    Win32SerialPort(HANDLE handle, const DCB& settings, const COMMTIMEOUTS& timeouts)
        : handle_(handle), originalSettings_(settings), originalTimeouts_(timeouts) {}
    ~Win32SerialPort() override {
        SetCommState(handle_.get(), &originalSettings_);
        SetCommTimeouts(handle_.get(), &originalTimeouts_);
    }
    Win32SerialPort(const Win32SerialPort&) = delete;
    Win32SerialPort& operator=(const Win32SerialPort&) = delete;

    HANDLE handle() const { return handle_.get(); }

    void Write(std::span<const std::uint8_t> bytes) override {
        while (!bytes.empty()) {
            DWORD count = 0;
            if (!WriteFile(handle_.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &count,
                           nullptr)) {
                throw PortError(SystemErrorText(GetLastError()));
            }
            if (count == 0) throw PortError(SystemErrorText(ERROR_TIMEOUT));
            bytes = bytes.subspan(count);
        }
    }

    // Takes what has arrived; with nothing there, waits for the first byte
    // and takes what has come with it. (ReadFile with an interval timeout
    // of MAXDWORD should do that alone, but Wine waits out the whole
    // timeout unless the buffer fills.)
    std::size_t Read(std::span<std::uint8_t> buffer, std::chrono::milliseconds timeout) override {
        std::size_t count = 0;
        if (Waiting() == 0) {
            SetReadTimeout(static_cast<DWORD>(
                std::clamp<std::chrono::milliseconds::rep>(timeout.count(), 1, MAXDWORD - 1)));
            count = ReadSome(buffer.first(1));
            if (count == 0) return 0;
        }
        const std::size_t more = std::min<std::size_t>(Waiting(), buffer.size() - count);
        if (more > 0) count += ReadSome(buffer.subspan(count, more));
        return count;
    }

    void SetBaud(unsigned baud) override {
        DCB settings{};
        settings.DCBlength = sizeof settings;
        if (!GetCommState(handle_.get(), &settings)) {
            throw PortError(SystemErrorText(GetLastError()));
        }
        settings.BaudRate = baud;
        if (!SetCommState(handle_.get(), &settings)) {
            throw PortError(SystemErrorText(GetLastError()));
        }
    }

    bool PulseReset() override {
        if (!EscapeCommFunction(handle_.get(), CLRDTR)) return false;
        EscapeCommFunction(handle_.get(), CLRRTS);
        Sleep(static_cast<DWORD>(kResetPulse.count()));
        EscapeCommFunction(handle_.get(), SETDTR);
        EscapeCommFunction(handle_.get(), SETRTS);
        PurgeComm(handle_.get(), PURGE_RXCLEAR);
        return true;
    }

private:
    // Bytes that have arrived and wait to be read.
    DWORD Waiting() {
        DWORD errors = 0;
        COMSTAT status{};
        if (!ClearCommError(handle_.get(), &errors, &status)) {
            throw PortError(SystemErrorText(GetLastError()));
        }
        return status.cbInQue;
    }

    // A read returns when it has its bytes, or after the timeout.
    void SetReadTimeout(DWORD milliseconds) {
        if (milliseconds == readTimeout_) return;
        COMMTIMEOUTS timeouts{};
        timeouts.ReadTotalTimeoutConstant = milliseconds;
        timeouts.WriteTotalTimeoutConstant = kWriteTimeoutMs;
        if (!SetCommTimeouts(handle_.get(), &timeouts)) {
            throw PortError(SystemErrorText(GetLastError()));
        }
        readTimeout_ = milliseconds;
    }

    std::size_t ReadSome(std::span<std::uint8_t> buffer) {
        DWORD count = 0;
        if (!ReadFile(handle_.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &count,
                      nullptr)) {
            throw PortError(SystemErrorText(GetLastError()));
        }
        return count;
    }

    static constexpr DWORD kWriteTimeoutMs = 2000;
    Handle handle_;
    DCB originalSettings_;
    COMMTIMEOUTS originalTimeouts_;
    DWORD readTimeout_ = 0;
};

// The first of a device's hardware IDs, the most specific.
std::u16string HardwareIdOf(HDEVINFO list, SP_DEVINFO_DATA& device) {
    wchar_t ids[512]{};
    if (!SetupDiGetDeviceRegistryPropertyW(list, &device, SPDRP_HARDWAREID, nullptr,
                                           reinterpret_cast<BYTE*>(ids),
                                           sizeof ids - 2 * sizeof(wchar_t), nullptr)) {
        return {};
    }
    return FromWide(ids);
}

// The name a device of the Ports class gives its port: COM3.
std::u16string PortNameOf(HDEVINFO list, SP_DEVINFO_DATA& device) {
    const HKEY opened =
        SetupDiOpenDevRegKey(list, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
    if (opened == INVALID_HANDLE_VALUE) return {};
    const win32::Key key(opened);
    wchar_t name[256]{};
    DWORD bytes = sizeof name - sizeof(wchar_t);
    DWORD type = 0;
    if (RegQueryValueExW(key.get(), L"PortName", nullptr, &type, reinterpret_cast<BYTE*>(name),
                         &bytes) != ERROR_SUCCESS ||
        type != REG_SZ) {
        return {};
    }
    return FromWide(name);
}

}  // namespace

PortOpenResult OpenSerialPort(std::u16string_view name) {
    if (name.find(u'\0') != std::u16string_view::npos) {
        return {nullptr, PortProblem::Missing, SystemErrorText(ERROR_INVALID_NAME), {}};
    }
    Handle handle(CreateFileW(Wide(DevicePath(name)).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                              nullptr, OPEN_EXISTING, 0, nullptr));
    if (handle.get() == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return {nullptr, ProblemOf(error), SystemErrorText(error), {}};
    }
    DCB original{};
    original.DCBlength = sizeof original;
    COMMTIMEOUTS originalTimeouts{};
    if (!GetCommState(handle.get(), &original) ||
        !GetCommTimeouts(handle.get(), &originalTimeouts)) {
        return {nullptr, PortProblem::NotSerial, SystemErrorText(GetLastError()), {}};
    }
    // Owned from here: the settings and timeouts go back with it.
    auto port = std::make_unique<Win32SerialPort>(handle.release(), original, originalTimeouts);
    const HANDLE own = port->handle();
    DCB settings = original;
    settings.BaudRate = kPortOpenBaud;
    settings.ByteSize = 8;
    settings.Parity = NOPARITY;
    settings.StopBits = ONESTOPBIT;
    settings.fBinary = TRUE;
    settings.fParity = FALSE;
    settings.fOutxCtsFlow = FALSE;
    settings.fOutxDsrFlow = FALSE;
    settings.fDtrControl = DTR_CONTROL_ENABLE;
    settings.fDsrSensitivity = FALSE;
    settings.fOutX = FALSE;
    settings.fInX = FALSE;
    settings.fErrorChar = FALSE;
    settings.fNull = FALSE;
    settings.fRtsControl = RTS_CONTROL_ENABLE;
    settings.fAbortOnError = FALSE;
    if (!SetCommState(own, &settings)) {
        return {nullptr, PortProblem::Other, SystemErrorText(GetLastError()), {}};
    }
    // A port without modem-control lines refuses these: that is no error.
    EscapeCommFunction(own, SETDTR);
    EscapeCommFunction(own, SETRTS);
    PurgeComm(own, PURGE_RXCLEAR | PURGE_RXABORT);
    return {std::move(port), PortProblem::None, {}, {}};
}

// The devices of the Ports class present, as Device Manager lists them, and
// of those the ones on a USB bus: a board's own COM1 is never the
// programmer.
std::vector<std::u16string> ListSerialPorts() {
    std::vector<std::u16string> ports;
    const HDEVINFO present =
        SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT);
    if (present == INVALID_HANDLE_VALUE) return ports;
    const win32::Devices list(present);
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    for (DWORD index = 0; SetupDiEnumDeviceInfo(list.get(), index, &device); ++index) {
        if (!IsUsbHardwareId(HardwareIdOf(list.get(), device))) continue;
        std::u16string name = PortNameOf(list.get(), device);
        if (name.size() > 3 && (name.starts_with(u"COM") || name.starts_with(u"com"))) {
            ports.push_back(std::move(name));
        }
    }
    // COM9 before COM10.
    std::sort(ports.begin(), ports.end(), [](const std::u16string& a, const std::u16string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return ports;
}

std::u16string_view SerialPortPlace() {
    return kPortPlace;
}

bool IsLineOrTerminal(std::u16string_view path) {
    // A serial line or the console by its device name, as Windows reads one:
    // in the device namespace (\\.\COM12, \\.\CONOUT$) the name itself;
    // elsewhere, in any folder, the name up to its first point with the
    // blanks before it dropped ("COM3.bin" is COM3), and only COM1 to COM9.
    const bool inDevices = path.starts_with(u"\\\\.\\") || path.starts_with(u"\\\\?\\");
    const std::size_t slash = path.find_last_of(u"\\/");
    std::u16string_view name = path.substr(slash == std::u16string_view::npos ? 0 : slash + 1);
    if (!inDevices) {
        if (name.size() >= 2 && name[1] == u':') name.remove_prefix(2);  // C:COM3
        name = name.substr(0, name.find(u'.'));
        while (name.ends_with(u' ')) name.remove_suffix(1);
    }
    std::u16string upper(name);
    for (char16_t& c : upper) {
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    }
    if (upper == u"CON" || upper == u"CONIN$" || upper == u"CONOUT$" || upper == u"AUX")
        return true;
    if (upper.size() < 4 || !upper.starts_with(u"COM")) return false;
    const std::u16string_view digits = std::u16string_view(upper).substr(3);
    if (!std::all_of(digits.begin(), digits.end(),
                     [](char16_t c) { return c >= u'0' && c <= u'9'; }))
        return false;
    return inDevices ? digits.front() != u'0' : digits.size() == 1 && digits.front() != u'0';
}

}  // namespace tarvik
