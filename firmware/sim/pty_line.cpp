#include "pty_line.h"

#include <errno.h>
#include <fcntl.h>
#include <pty.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace fv1sim {
namespace {

std::runtime_error SystemError(const std::string& what) {
    return std::runtime_error(what + " (" + std::strerror(errno) + ")");
}

// Where the link points now, or "" when it is no link.
std::string LinkTarget(const std::string& link) {
    char target[4096];
    const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
    return length < 0 ? std::string() : std::string(target, static_cast<std::size_t>(length));
}

// The baud rate of a terminal's speed; 0 for one not listed (a custom rate,
// which the old termios interface cannot tell).
unsigned BaudOf(speed_t speed) {
    struct Rate {
        speed_t speed;
        unsigned baud;
    };
    static constexpr Rate kRates[] = {
        {B9600, 9600},     {B19200, 19200},     {B38400, 38400},     {B57600, 57600},
        {B115200, 115200}, {B230400, 230400},   {B460800, 460800},   {B500000, 500000},
        {B921600, 921600}, {B1000000, 1000000}, {B2000000, 2000000},
    };
    for (const Rate& rate : kRates) {
        if (rate.speed == speed) return rate.baud;
    }
    return 0;
}

// Every 64 byte times the host's rate is looked at again: well within the
// time a host takes between setting a rate and sending at it.
constexpr unsigned kRateEveryTicks = 64;

}  // namespace

PtyLine::PtyLine(Uno& uno, std::string link, LineHooks hooks)
    : uno_(uno), link_(std::move(link)), hooks_(hooks) {
    struct stat info {};
    if (::lstat(link_.c_str(), &info) == 0 && !S_ISLNK(info.st_mode)) {
        throw std::runtime_error(link_ + " exists and is not a symbolic link; it is left alone");
    }
    int slave = -1;
    char name[256] = {};
    if (::openpty(&master_, &slave, name, nullptr, nullptr) != 0) {
        throw SystemError("cannot open a pseudo-terminal");
    }
    terminal_ = name;
    // Raw bytes both ways, as a USB serial port gives them. The settings stay
    // with the terminal after the slave side is closed here: only the host
    // holds it open, so that reading the master tells whether it does.
    struct termios settings {};
    ::tcgetattr(slave, &settings);
    ::cfmakeraw(&settings);
    ::cfsetspeed(&settings, B115200);
    ::tcsetattr(slave, TCSANOW, &settings);
    ::close(slave);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);

    // The link appears at once, complete: made beside, then renamed.
    const std::string temporary = link_ + ".fv1sim-" + std::to_string(::getpid());
    ::unlink(temporary.c_str());
    if (::symlink(terminal_.c_str(), temporary.c_str()) != 0 ||
        ::rename(temporary.c_str(), link_.c_str()) != 0) {
        const std::runtime_error error = SystemError("cannot make the link " + link_);
        ::unlink(temporary.c_str());
        ::close(master_);
        throw error;
    }
    uno_.OnSerialByte([this](uint8_t byte) {
        if (!host_present_) return;
        if (!RatesMatch()) {
            byte = static_cast<uint8_t>(~byte);
            ++counts_.garbled;
        }
        (hooks_.usb_16u2 ? to_host_ : wire_).push_back(byte);
        if (to_host_.size() > kUsbMostWaiting) PassToHost();
    });
}

PtyLine::~PtyLine() {
    uno_.OnSerialByte(nullptr);
    Unplug();
}

void PtyLine::Unplug() {
    if (master_ < 0) return;
    ::close(master_);
    master_ = -1;
    host_present_ = false;
    if (LinkTarget(link_) == terminal_) ::unlink(link_.c_str());
}

uint64_t PtyLine::CyclesPerTick() const {
    return Uno::CyclesPerByte(Uno::UsartRate(host_baud_));
}

void PtyLine::FollowHostRate() {
    struct termios settings {};
    if (::tcgetattr(master_, &settings) != 0) return;
    const unsigned baud = BaudOf(::cfgetospeed(&settings));
    if (baud != 0) host_baud_ = baud;
}

// Within 3% of each other, the one samples the other's bits right.
bool PtyLine::RatesMatch() const {
    const double wire = Uno::UsartRate(host_baud_);
    const double usart = uno_.SerialRate();
    return usart > wire * 0.97 && usart < wire * 1.03;
}

// The USB chip hands what it holds to the host.
void PtyLine::PassToHost() {
    wire_.insert(wire_.end(), to_host_.begin(), to_host_.end());
    to_host_.clear();
}

void PtyLine::Tick() {
    if (master_ < 0) return;
    uno_.KeepSerialByteTime();
    if (ticks_++ % kRateEveryTicks == 0) FollowHostRate();
    ReadHost();
    if (master_ < 0) return;
    if (hooks_.usb_16u2 && uno_.Cycles() / kUsbFlushCycles != flushed_at_) {
        flushed_at_ = uno_.Cycles() / kUsbFlushCycles;
        PassToHost();
    }

    if (!from_host_.empty() && uno_.HasBootLoader() &&
        uno_.SerialReceiverHeld() >= Uno::kChipReceiverBytes) {
        from_host_.pop_front();  // an overrun
        ++counts_.dropped;
    } else if (!from_host_.empty() && uno_.SerialReceiverHasRoom()) {
        uint8_t byte = from_host_.front();
        from_host_.pop_front();
        if (hooks_.damage_byte && *hooks_.damage_byte == counts_.received) {
            byte ^= 0x10;
            ++counts_.damaged;
        }
        if (!RatesMatch()) {
            byte = static_cast<uint8_t>(~byte);
            ++counts_.garbled;
        }
        uno_.ReceiveSerialByte(byte);
        ++counts_.received;
        if (hooks_.unplug_after && counts_.received >= *hooks_.unplug_after) {
            Unplug();
            return;
        }
    }
    // The USART paced what it sent; the terminal takes it as it comes.
    if (!wire_.empty()) {
        uint8_t bytes[256];
        const std::size_t count = std::min(wire_.size(), sizeof bytes);
        std::copy_n(wire_.begin(), count, bytes);
        const ssize_t written = ::write(master_, bytes, count);
        if (written > 0) {
            wire_.erase(wire_.begin(), wire_.begin() + written);
            counts_.sent += static_cast<uint64_t>(written);
        }
    }
}

// Takes what the host has written. A read fails with EIO while no process
// holds the terminal open; that is how a host's opening and closing show.
void PtyLine::ReadHost() {
    uint8_t buffer[512];
    const ssize_t count = ::read(master_, buffer, sizeof buffer);
    if (count < 0 && errno == EIO) {
        host_present_ = false;
        to_host_.clear();
        wire_.clear();
        return;
    }
    if (!host_present_) Opened();
    if (count <= 0) return;
    if (uno_.Starting() || uno_.Cycles() < booting_until_) {
        counts_.dropped += static_cast<uint64_t>(count);
        return;
    }
    from_host_.insert(from_host_.end(), buffer, buffer + count);
}

void PtyLine::Opened() {
    host_present_ = true;
    ++counts_.opened;
    FollowHostRate();
    if (!hooks_.reset_on_open) return;
    uno_.Reset();
    from_host_.clear();
    to_host_.clear();
    wire_.clear();
    if (uno_.HasBootLoader()) return;  // it drops what it drops itself
    booting_until_ =
        uno_.Cycles() + static_cast<uint64_t>(std::llround(kBootSeconds * Uno::kFrequency));
}

}  // namespace fv1sim
