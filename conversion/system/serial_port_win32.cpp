#include <windows.h>

#include <algorithm>
#include <string>
#include <utility>

#include "serial_port.h"
#include "system_error.h"
#include "text.h"
#include "wide_text.h"

namespace tarvik {

namespace {

constexpr std::u16string_view kPortPlace = u"HKEY_LOCAL_MACHINE\\HARDWARE\\DEVICEMAP\\SERIALCOMM";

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

// Owns the port's handle.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    HANDLE get() const { return handle_; }
    HANDLE release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }

private:
    HANDLE handle_;
};

class Win32SerialPort final : public SerialPort {
public:
    explicit Win32SerialPort(HANDLE handle) : handle_(handle) {}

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
    DWORD readTimeout_ = 0;
};

}  // namespace

PortOpenResult OpenSerialPort(std::u16string_view name) {
    if (name.find(u'\0') != std::u16string_view::npos) {
        return {nullptr, PortProblem::Missing, SystemErrorText(ERROR_INVALID_NAME)};
    }
    Handle handle(CreateFileW(Wide(DevicePath(name)).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                              nullptr, OPEN_EXISTING, 0, nullptr));
    if (handle.get() == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return {nullptr, ProblemOf(error), SystemErrorText(error)};
    }
    DCB settings{};
    settings.DCBlength = sizeof settings;
    if (!GetCommState(handle.get(), &settings)) {
        return {nullptr, PortProblem::NotSerial, SystemErrorText(GetLastError())};
    }
    settings.BaudRate = CBR_115200;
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
    if (!SetCommState(handle.get(), &settings)) {
        return {nullptr, PortProblem::Other, SystemErrorText(GetLastError())};
    }
    // A port without modem-control lines refuses these: that is no error.
    EscapeCommFunction(handle.get(), SETDTR);
    EscapeCommFunction(handle.get(), SETRTS);
    PurgeComm(handle.get(), PURGE_RXCLEAR | PURGE_RXABORT);
    return {std::make_unique<Win32SerialPort>(handle.release()), PortProblem::None, {}};
}

std::vector<std::u16string> ListSerialPorts() {
    std::vector<std::u16string> ports;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) !=
        ERROR_SUCCESS) {
        return ports;
    }
    for (DWORD index = 0;; ++index) {
        wchar_t valueName[256];
        DWORD valueNameLength = 256;
        wchar_t data[256];
        DWORD dataBytes = sizeof data - sizeof(wchar_t);
        DWORD type = 0;
        const LSTATUS status = RegEnumValueW(key, index, valueName, &valueNameLength, nullptr,
                                             &type, reinterpret_cast<BYTE*>(data), &dataBytes);
        if (status == ERROR_NO_MORE_ITEMS) break;
        if (status != ERROR_SUCCESS || type != REG_SZ) continue;
        std::wstring_view port(data, dataBytes / sizeof(wchar_t));
        while (!port.empty() && port.back() == L'\0') port.remove_suffix(1);
        if (!port.empty()) ports.push_back(FromWide(port));
    }
    RegCloseKey(key);
    // COM9 before COM10.
    std::sort(ports.begin(), ports.end(), [](const std::u16string& a, const std::u16string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return ports;
}

std::u16string_view SerialPortPlace() {
    return kPortPlace;
}

}  // namespace tarvik
