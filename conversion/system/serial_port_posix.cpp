#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <utility>

#include "descriptor_posix.h"
#include "serial_port.h"
#include "system_error.h"
#include "text.h"

namespace tarvik {

namespace {

#ifdef __APPLE__
constexpr char kPortFolder[] = "/dev";
constexpr std::string_view kPortPrefix = "cu.usb";
constexpr std::u16string_view kPortPlace = u"/dev/cu.usb*";
#else
constexpr char kPortFolder[] = "/dev/serial/by-id";
constexpr std::string_view kPortPrefix = "";
constexpr std::u16string_view kPortPlace = u"/dev/serial/by-id/*";
#endif

std::u16string Reason(int error) {
    return SystemErrorText(static_cast<unsigned long>(error));
}

PortProblem ProblemOf(int error) {
    switch (error) {
        case ENOENT:
        case ENODEV:
        case ENXIO:
            return PortProblem::Missing;
        case EACCES:
        case EPERM:
            return PortProblem::PermissionDenied;
        case EBUSY:
            return PortProblem::Busy;
        default:
            return PortProblem::Other;
    }
}

int Milliseconds(std::chrono::milliseconds timeout) {
    return static_cast<int>(
        std::clamp<std::chrono::milliseconds::rep>(timeout.count(), 0, INT_MAX));
}

// A terminal device, non-blocking: every wait is poll's, with its timeout.
class PosixSerialPort final : public SerialPort {
public:
    explicit PosixSerialPort(int fd) : fd_(fd) {}

    void Write(std::span<const std::uint8_t> bytes) override {
        while (!bytes.empty()) {
            const ssize_t count = ::write(fd_.get(), bytes.data(), bytes.size());
            if (count > 0) {
                bytes = bytes.subspan(static_cast<std::size_t>(count));
                continue;
            }
            if (count < 0 && errno == EINTR) continue;
            if (count < 0 && errno != EAGAIN) throw PortError(Reason(errno));
            // The line is full: wait until it takes more.
            pollfd wait{fd_.get(), POLLOUT, 0};
            const int ready = ::poll(&wait, 1, kWriteWaitMs);
            if (ready == 0) throw PortError(Reason(ETIMEDOUT));
            if (ready < 0 && errno != EINTR) throw PortError(Reason(errno));
        }
    }

    std::size_t Read(std::span<std::uint8_t> buffer, std::chrono::milliseconds timeout) override {
        pollfd wait{fd_.get(), POLLIN, 0};
        const int ready = ::poll(&wait, 1, Milliseconds(timeout));
        if (ready < 0) {
            if (errno == EINTR) return 0;  // a signal: the caller looks at its deadline again
            throw PortError(Reason(errno));
        }
        if (ready == 0) return 0;
        const ssize_t count = ::read(fd_.get(), buffer.data(), buffer.size());
        if (count > 0) return static_cast<std::size_t>(count);
        if (count < 0 && (errno == EAGAIN || errno == EINTR)) return 0;
        // Readable but nothing to read: the other end is gone.
        throw PortError(count < 0 ? Reason(errno) : std::u16string());
    }

private:
    static constexpr int kWriteWaitMs = 2000;
    Descriptor fd_;
};

}  // namespace

PortOpenResult OpenSerialPort(std::u16string_view name) {
    if (name.find(u'\0') != std::u16string_view::npos) {
        return {nullptr, PortProblem::Missing, Reason(ENOENT)};
    }
    const std::string path = ToUtf8Name(name);
    Descriptor fd(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) return {nullptr, ProblemOf(errno), Reason(errno)};
    if (!::isatty(fd.get())) return {nullptr, PortProblem::NotSerial, Reason(ENOTTY)};
    // Another program of ours, or one that locks as we do, holds it.
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        return {nullptr, PortProblem::Busy, Reason(EBUSY)};
    }
    termios settings{};
    if (::tcgetattr(fd.get(), &settings) != 0) {
        return {nullptr, PortProblem::NotSerial, Reason(errno)};
    }
    ::cfmakeraw(&settings);
    settings.c_cflag &= ~static_cast<tcflag_t>(CSTOPB | PARENB | CSIZE | CRTSCTS);
    settings.c_cflag |= CS8 | CLOCAL | CREAD;
    settings.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    ::cfsetispeed(&settings, B115200);
    ::cfsetospeed(&settings, B115200);
    if (::tcsetattr(fd.get(), TCSANOW, &settings) != 0) {
        return {nullptr, PortProblem::Other, Reason(errno)};
    }
    // A pseudo-terminal has no modem-control lines: that is no error.
    int lines = TIOCM_DTR | TIOCM_RTS;
    ::ioctl(fd.get(), TIOCMBIS, &lines);
    ::tcflush(fd.get(), TCIFLUSH);
    return {std::make_unique<PosixSerialPort>(fd.release()), PortProblem::None, {}};
}

std::vector<std::u16string> ListSerialPorts() {
    std::vector<std::u16string> ports;
    DIR* const folder = ::opendir(kPortFolder);
    if (folder == nullptr) return ports;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name = entry->d_name;
        if (name.starts_with('.') || !name.starts_with(kPortPrefix)) continue;
        ports.push_back(FromUtf8Name(std::string(kPortFolder) + "/" + std::string(name)));
    }
    ::closedir(folder);
    std::sort(ports.begin(), ports.end());
    return ports;
}

std::u16string_view SerialPortPlace() {
    return kPortPlace;
}

}  // namespace tarvik
