#include "uno.h"

#include <avr_uart.h>
#include <sim_avr.h>
#include <sim_elf.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace fv1sim {
namespace {

// The simulated CPU never waits in real time: a SLEEP only moves the cycle
// count on.
void NoSleep(avr_t*, avr_cycle_count_t) {}

// simavr's messages of level error and worse go to stderr; the loader's
// "Loaded ... .text" notes are dropped.
void ErrorsOnly(avr_t*, const int level, const char* format, va_list args) {
    if (level <= LOG_ERROR) std::vfprintf(stderr, format, args);
}

// Sets simavr's logger for as long as it lives.
class ScopedLogger {
public:
    explicit ScopedLogger(avr_logger_p logger) : previous_(avr_global_logger_get()) {
        avr_global_logger_set(logger);
    }
    ~ScopedLogger() { avr_global_logger_set(previous_); }
    ScopedLogger(const ScopedLogger&) = delete;
    ScopedLogger& operator=(const ScopedLogger&) = delete;

private:
    avr_logger_p previous_;
};

// The buffers elf_read_firmware allocates; avr_load_firmware copies them.
struct Firmware {
    elf_firmware_t elf;
    Firmware() { std::memset(&elf, 0, sizeof elf); }
    ~Firmware() {
        std::free(elf.flash);
        std::free(elf.eeprom);
    }
    Firmware(const Firmware&) = delete;
    Firmware& operator=(const Firmware&) = delete;
};

}  // namespace

void Uno::AvrDeleter::operator()(avr_t* avr) const {
    avr_terminate(avr);
    std::free(avr);
}

Uno::Uno(const std::string& elf_path, const std::string& boot_loader_path) {
    if (elf_path.empty() && boot_loader_path.empty()) {
        throw std::runtime_error("neither a sketch nor a boot loader to run");
    }
    const ScopedLogger quiet_loader(ErrorsOnly);
    Firmware firmware;
    if (!elf_path.empty() &&
        (elf_read_firmware(elf_path.c_str(), &firmware.elf) != 0 || !firmware.elf.flash)) {
        throw std::runtime_error(elf_path + ": cannot load it as AVR firmware");
    }
    Firmware boot_loader;
    if (!boot_loader_path.empty() &&
        (elf_read_firmware(boot_loader_path.c_str(), &boot_loader.elf) != 0 ||
         !boot_loader.elf.flash || boot_loader.elf.flashsize > 0x8000 - kBootLoaderStart)) {
        throw std::runtime_error(boot_loader_path + ": cannot load it as a boot loader at 0x7E00");
    }
    avr_.reset(avr_make_mcu_by_name("atmega328p"));
    if (!avr_) throw std::runtime_error("simavr knows no atmega328p");
    avr_->log = LOG_ERROR;
    avr_init(avr_.get());
    avr_->frequency = kFrequency;
    avr_->sleep = NoSleep;
    if (!elf_path.empty()) avr_load_firmware(avr_.get(), &firmware.elf);
    avr_->frequency = kFrequency;
    if (!boot_loader_path.empty()) {
        boot_loader_ = true;
        // simavr hands over the .text bytes (the boot loader's code) without
        // their address: they go to the boot section.
        avr_loadcode(avr_.get(), boot_loader.elf.flash, boot_loader.elf.flashsize,
                     kBootLoaderStart);
        avr_->reset_pc = kBootLoaderStart;  // the BOOTRST fuse
        avr_->pc = kBootLoaderStart;
    }

    // Serial output to our callback, not to simavr's console; and no real
    // time sleeps when the firmware polls an empty receiver.
    uint32_t flags = 0;
    avr_ioctl(avr_.get(), AVR_IOCTL_UART_GET_FLAGS('0'), &flags);
    flags &= ~static_cast<uint32_t>(AVR_UART_FLAG_STDIO | AVR_UART_FLAG_POLL_SLEEP);
    avr_ioctl(avr_.get(), AVR_IOCTL_UART_SET_FLAGS('0'), &flags);
    avr_irq_register_notify(UartIrq(UART_IRQ_OUTPUT), &Uno::OnUartOutput, this);
    avr_irq_register_notify(UartIrq(UART_IRQ_OUT_XON), &Uno::OnUartXon, this);
    avr_irq_register_notify(UartIrq(UART_IRQ_OUT_XOFF), &Uno::OnUartXoff, this);
}

Uno::~Uno() = default;

void Uno::OnSerialByte(std::function<void(uint8_t)> sink) {
    serial_sink_ = std::move(sink);
}

void Uno::OnUartOutput(avr_irq_t*, uint32_t value, void* param) {
    auto* uno = static_cast<Uno*>(param);
    if (uno->serial_sink_) uno->serial_sink_(static_cast<uint8_t>(value));
}

// XON with 1: the receiver's FIFO has room; XOFF with 1: it is full, with 0:
// no longer full.
void Uno::OnUartXon(avr_irq_t*, uint32_t value, void* param) {
    if (value != 0) static_cast<Uno*>(param)->receiver_has_room_ = true;
}
void Uno::OnUartXoff(avr_irq_t*, uint32_t value, void* param) {
    static_cast<Uno*>(param)->receiver_has_room_ = value == 0;
}

avr_irq_t* Uno::UartIrq(uint32_t index) const {
    return avr_io_getirq(avr_.get(), AVR_IOCTL_UART_GETIRQ('0'), static_cast<int>(index));
}

void Uno::ReceiveSerialByte(uint8_t byte) {
    avr_raise_irq(UartIrq(UART_IRQ_INPUT), byte);
}

unsigned Uno::UsartRate(unsigned baud) {
    if (baud == 0) return 0;
    const unsigned divider = (kFrequency / 4 / baud - 1) / 2;
    return kFrequency / 8 / (divider + 1);
}

uint64_t Uno::CyclesPerByte(unsigned rate) {
    return rate == 0 ? kCyclesPerSerialByte : (10ull * kFrequency + rate / 2) / rate;
}

unsigned Uno::SerialRate() const {
    // UCSR0A (data address 0xC0) with U2X0 (bit 1), UBRR0L and UBRR0H (0xC4, 0xC5).
    constexpr uint16_t kUcsr0a = 0xC0, kUbrr0l = 0xC4, kUbrr0h = 0xC5;
    constexpr uint8_t kU2x0 = 1 << 1;
    const unsigned divider = (avr_->data[kUbrr0h] & 0x0F) << 8 | avr_->data[kUbrr0l];
    const unsigned per_bit = (avr_->data[kUcsr0a] & kU2x0) ? 8 : 16;
    return kFrequency / per_bit / (divider + 1);
}

void Uno::KeepSerialByteTime() {
    const uint64_t cycles = CyclesPerByte(SerialRate());
    for (avr_io_t* io = avr_->io_port; io != nullptr; io = io->next) {
        if (io->irq_ioctl_get != AVR_IOCTL_UART_GETIRQ('0')) continue;
        // The module's own state: avr_uart_t begins with its avr_io_t.
        reinterpret_cast<avr_uart_t*>(io)->cycles_per_byte = cycles;
    }
}

std::size_t Uno::SerialReceiverHeld() const {
    for (avr_io_t* io = avr_->io_port; io != nullptr; io = io->next) {
        if (io->irq_ioctl_get != AVR_IOCTL_UART_GETIRQ('0')) continue;
        // simavr declares the FIFO's accessors without defining them here.
        const uart_fifo_t& input = reinterpret_cast<avr_uart_t*>(io)->input;
        return static_cast<std::size_t>((input.write + uart_fifo_fifo_size - input.read) &
                                        (uart_fifo_fifo_size - 1));
    }
    return 0;
}

void Uno::Reset() {
    avr_reset(avr_.get());
    receiver_has_room_ = true;
    // MCUSR (data address 0x54), EXTRF (bit 1).
    constexpr uint16_t kMcusr = 0x54;
    constexpr uint8_t kExtrf = 1 << 1;
    avr_->data[kMcusr] = static_cast<uint8_t>(avr_->data[kMcusr] | kExtrf);
    start_at_ = Cycles() + kStartUpCycles;
}

void Uno::Idle(uint64_t cycle) {
    if (avr_->cycle < cycle) avr_->cycle = cycle;
}

bool Uno::RunUntil(uint64_t cycle) {
    if (Starting()) Idle(std::min(cycle, start_at_));
    while (Cycles() < cycle) {
        if (!Step()) return false;
    }
    return true;
}

uint64_t Uno::Cycles() const {
    return avr_->cycle;
}

bool Uno::Step() {
    if (Starting()) {
        Idle(start_at_);
        return true;
    }
    const int state = avr_run(avr_.get());
    return state != cpu_Done && state != cpu_Crashed;
}

std::unique_ptr<Uno> LoadUno(const std::string& elf_path, const char* program, std::ostream& err,
                             const std::string& boot_loader_path) {
    try {
        return std::make_unique<Uno>(elf_path, boot_loader_path);
    } catch (const std::runtime_error& e) {
        err << program << e.what() << '\n';
        return nullptr;
    }
}

}  // namespace fv1sim
