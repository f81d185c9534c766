#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <sys/stat.h>
#ifdef __linux__
#include <sys/sysmacros.h>
#endif

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "descriptor_posix.h"
#include "file_io.h"
#include "serial_port.h"
#include "system_error.h"
#include "text.h"

namespace tarvik {

namespace {

// The terminal's speed for a baud rate the boards use; B0 for any other.
speed_t SpeedOf(unsigned baud) {
    switch (baud) {
        case 57600:
            return B57600;
        case 115200:
            return B115200;
        default:
            return B0;
    }
}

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

// Why the line failed, for PortError: nothing where the error only says that
// the other end went away (a terminal hung up, a device unplugged), which a
// read may also tell as the end of the input; the system's text otherwise.
std::u16string LineReason(int error) {
    return error == EIO || error == ENXIO || error == ENODEV ? std::u16string() : Reason(error);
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
// It holds the device for itself while it lives and gives it back with the
// settings it had.
class PosixSerialPort final : public SerialPort {
public:
    PosixSerialPort(int fd, const termios& original) : fd_(fd), original_(original) {}
    ~PosixSerialPort() override {
        // At once, not after a drain: a line that no longer takes bytes
        // would keep the program waiting.
        ::tcsetattr(fd_.get(), TCSANOW, &original_);
        ::ioctl(fd_.get(), TIOCNXCL);
    }
    PosixSerialPort(const PosixSerialPort&) = delete;
    PosixSerialPort& operator=(const PosixSerialPort&) = delete;

    int descriptor() const { return fd_.get(); }

    void Write(std::span<const std::uint8_t> bytes) override {
        while (!bytes.empty()) {
            const ssize_t count = ::write(fd_.get(), bytes.data(), bytes.size());
            if (count > 0) {
                bytes = bytes.subspan(static_cast<std::size_t>(count));
                continue;
            }
            if (count < 0 && errno == EINTR) continue;
            if (count < 0 && errno != EAGAIN) throw PortError(LineReason(errno));
            // The line is full: wait until it takes more.
            pollfd wait{fd_.get(), POLLOUT, 0};
            const int ready = ::poll(&wait, 1, kWriteWaitMs);
            if (ready == 0) throw PortError(Reason(ETIMEDOUT));
            if (ready < 0 && errno != EINTR) throw PortError(LineReason(errno));
        }
    }

    std::size_t Read(std::span<std::uint8_t> buffer, std::chrono::milliseconds timeout) override {
        pollfd wait{fd_.get(), POLLIN, 0};
        const int ready = ::poll(&wait, 1, Milliseconds(timeout));
        if (ready < 0) {
            if (errno == EINTR) return 0;  // a signal: the caller looks at its deadline again
            throw PortError(LineReason(errno));
        }
        if (ready == 0) return 0;
        const ssize_t count = ::read(fd_.get(), buffer.data(), buffer.size());
        if (count > 0) return static_cast<std::size_t>(count);
        if (count < 0 && (errno == EAGAIN || errno == EINTR)) return 0;
        // Readable but nothing to read: the other end is gone.
        throw PortError(count < 0 ? LineReason(errno) : std::u16string());
    }

    void SetBaud(unsigned baud) override {
        termios settings{};
        if (::tcgetattr(fd_.get(), &settings) != 0) throw PortError(LineReason(errno));
        const speed_t speed = SpeedOf(baud);
        if (speed == B0) throw PortError(Reason(EINVAL));
        ::cfsetispeed(&settings, speed);
        ::cfsetospeed(&settings, speed);
        if (::tcsetattr(fd_.get(), TCSANOW, &settings) != 0) throw PortError(LineReason(errno));
    }

    bool PulseReset() override {
        int lines = TIOCM_DTR | TIOCM_RTS;
        if (::ioctl(fd_.get(), TIOCMBIC, &lines) != 0) return false;
        ::poll(nullptr, 0, static_cast<int>(kResetPulse.count()));
        ::ioctl(fd_.get(), TIOCMBIS, &lines);
        ::tcflush(fd_.get(), TCIFLUSH);
        return true;
    }

private:
    static constexpr int kWriteWaitMs = 2000;
    Descriptor fd_;
    termios original_;
};

// The terminal device behind an open descriptor. /dev/tty opens the
// controlling terminal under a device number of its own; Linux tells the
// real one.
std::optional<dev_t> DeviceOf(int fd) {
#ifdef TIOCGDEV
    unsigned int real = 0;
    if (::ioctl(fd, TIOCGDEV, &real) == 0) return static_cast<dev_t>(real);
#endif
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISCHR(info.st_mode)) return std::nullopt;
    return info.st_rdev;
}

// Whether the device is the terminal the program runs in: its controlling
// terminal, or a terminal that is one of its standard streams.
bool IsOwnTerminal(dev_t device) {
    const Descriptor controlling(::open("/dev/tty", O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (controlling.get() >= 0 && DeviceOf(controlling.get()) == device) return true;
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::isatty(stream) && DeviceOf(stream) == device) return true;
    }
    return false;
}

#ifdef __linux__
struct DirCloser {
    void operator()(DIR* folder) const { ::closedir(folder); }
};
using Folder = std::unique_ptr<DIR, DirCloser>;

std::optional<pid_t> PidOf(std::string_view name) {
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
    if (error != std::errc() || end != name.data() + name.size() || pid <= 0) return std::nullopt;
    return pid;
}

// Whether one of the process's open files is the device.
bool Holds(const std::string& process, dev_t device) {
    const Folder descriptors(::opendir((process + "/fd").c_str()));
    if (!descriptors) return false;  // gone, or another user's without root
    while (const dirent* entry = ::readdir(descriptors.get())) {
        if (entry->d_name[0] == '.') continue;
        struct stat info {};
        if (::stat((process + "/fd/" + entry->d_name).c_str(), &info) == 0 &&
            S_ISCHR(info.st_mode) && info.st_rdev == device) {
            return true;
        }
    }
    return false;
}

// Another process that has the device open, found as fuser finds it: by
// every open file of every process the user may look into. A simulator
// holding the master side of a pseudo-terminal holds another device.
std::optional<PortHolder> OtherHolderOf(dev_t device) {
    const Folder processes(::opendir("/proc"));
    if (!processes) return std::nullopt;
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(processes.get())) {
        const std::optional<pid_t> pid = PidOf(entry->d_name);
        if (!pid || *pid == self) continue;
        const std::string process = std::string("/proc/") + entry->d_name;
        if (!Holds(process, device)) continue;
        std::string name;
        std::getline(std::ifstream(process + "/comm"), name);
        return PortHolder{static_cast<std::uint64_t>(*pid), FromUtf8Name(name)};
    }
    return std::nullopt;
}
#endif

}  // namespace

PortOpenResult OpenSerialPort(std::u16string_view name) {
    if (name.find(u'\0') != std::u16string_view::npos) {
        return {nullptr, PortProblem::Missing, Reason(ENOENT), {}};
    }
    const std::string path = ToUtf8Name(name);
    Descriptor fd(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) return {nullptr, ProblemOf(errno), Reason(errno), {}};
    if (!::isatty(fd.get())) return {nullptr, PortProblem::NotSerial, Reason(ENOTTY), {}};
    const std::optional<dev_t> device = DeviceOf(fd.get());
    if (device && IsOwnTerminal(*device)) return {nullptr, PortProblem::ThisTerminal, {}, {}};
    // Another program of ours, or one that locks as we do, holds it.
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        return {nullptr, PortProblem::Busy, Reason(EBUSY), {}};
    }
    termios original{};
    if (::tcgetattr(fd.get(), &original) != 0) {
        return {nullptr, PortProblem::NotSerial, Reason(errno), {}};
    }
    // From here on, an open by another program fails with EBUSY (root's
    // opens excepted; a program that locks as we do still finds the lock).
    // The port owns the hold and the settings, and gives both back.
    ::ioctl(fd.get(), TIOCEXCL);
    auto port = std::make_unique<PosixSerialPort>(fd.release(), original);
    const int own = port->descriptor();
#ifdef __linux__
    // One that opened it before would take the board's answers.
    if (device) {
        if (std::optional<PortHolder> holder = OtherHolderOf(*device)) {
            return {nullptr, PortProblem::HeldElsewhere, {}, std::move(*holder)};
        }
    }
#endif
    termios settings = original;
    ::cfmakeraw(&settings);
    settings.c_cflag &= ~static_cast<tcflag_t>(CSTOPB | PARENB | CSIZE | CRTSCTS);
    settings.c_cflag |= CS8 | CLOCAL | CREAD;
    settings.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    ::cfsetispeed(&settings, SpeedOf(kPortOpenBaud));
    ::cfsetospeed(&settings, SpeedOf(kPortOpenBaud));
    if (::tcsetattr(own, TCSANOW, &settings) != 0) {
        return {nullptr, PortProblem::Other, Reason(errno), {}};
    }
    // A pseudo-terminal has no modem-control lines: that is no error.
    int lines = TIOCM_DTR | TIOCM_RTS;
    ::ioctl(own, TIOCMBIS, &lines);
    ::tcflush(own, TCIFLUSH);
    return {std::move(port), PortProblem::None, {}, {}};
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

bool IsLineOrTerminal(std::u16string_view path) {
    if (HasNul(path)) return false;
    const std::string name = ToUtf8Name(path);
    struct stat info {};
    if (::stat(name.c_str(), &info) != 0 || !S_ISCHR(info.st_mode)) return false;
#ifdef __linux__
    // Every terminal, serial ports and pseudo-terminals among them, is a
    // device of the tty class; asked without opening it, which would reset
    // an Uno on the line.
    std::array<char, PATH_MAX> target{};
    const std::string link = "/sys/dev/char/" + std::to_string(major(info.st_rdev)) + ":" +
                             std::to_string(minor(info.st_rdev)) + "/subsystem";
    const ssize_t length = ::readlink(link.c_str(), target.data(), target.size() - 1);
    if (length > 0)
        return std::string_view(target.data(), static_cast<std::size_t>(length)).ends_with("/tty");
#endif
    const Descriptor fd(::open(name.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    return fd.get() >= 0 && ::isatty(fd.get());
}

}  // namespace tarvik
