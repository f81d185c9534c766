// A 24LC32A serial EEPROM (4 KB, I2C) as a simavr part, the FV-1's boot
// memory. It speaks simavr's TWI messages (avr_twi.h): the AVR's TWI raises
// a message for every start, address, data byte and stop it puts on the bus,
// and the part answers on its own IRQ, at once, with an acknowledge or a
// data byte.
//
// What the part does, as the chip does it:
// - It answers the 7-bit address 0x50 (A0, A1, A2 tied low).
// - A write sends two address bytes, high first; 12 bits are used. Data bytes
//   that follow fill the page latch: the low five address bits count up and
//   wrap within the 32-byte page, so a write that runs past the end of its
//   page goes on at the page's start.
// - A stop after at least one data byte starts the write cycle: 5 ms of
//   simulated time, during which the part acknowledges nothing, not even its
//   address (acknowledge polling waits for this). The latched bytes are in
//   the memory when the cycle ends. A write with no data byte only sets the
//   address counter; a new start before the stop abandons the latched bytes.
// - A read returns bytes from the address counter on, across pages; after
//   0xFFF it goes on at 0x000.
// - Erased, every byte is 0xFF.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

struct avr_t;
struct avr_irq_t;

namespace fv1sim {

class Eeprom24lc32a {
public:
    static constexpr uint8_t kBusAddress = 0x50;
    static constexpr std::size_t kSize = 4096;
    static constexpr std::size_t kPageSize = 32;
    static constexpr uint32_t kWriteCycleMicroseconds = 5000;
    using Memory = std::array<uint8_t, kSize>;

    // The part takes its time from `avr`. When `corrupt_address` is given,
    // the byte written there is stored with bit 0 flipped, as by a failing
    // cell.
    explicit Eeprom24lc32a(avr_t* avr, std::optional<uint16_t> corrupt_address = std::nullopt);
    ~Eeprom24lc32a();
    Eeprom24lc32a(const Eeprom24lc32a&) = delete;
    Eeprom24lc32a& operator=(const Eeprom24lc32a&) = delete;

    // Connects the part to the AVR's TWI, e.g. AVR_IOCTL_TWI_GETIRQ(0): SDA
    // and SCL of an ATmega328P.
    void Attach(uint32_t twi_ioctl);

    // The IRQ the part listens on for the master's messages, and the IRQ it
    // answers on.
    avr_irq_t* Input() const;
    avr_irq_t* Output() const;

    // The memory as it stands at the AVR's current cycle: a write cycle that
    // has ended by now is in it, one still running is not.
    const Memory& Contents();
    // Replaces the memory, as a chip programmed elsewhere would hold it.
    void Load(const Memory& memory) { memory_ = memory; }

private:
    static void OnMessage(avr_irq_t* irq, uint32_t value, void* param);
    void Handle(uint8_t condition, uint8_t address, uint8_t data);
    void Start(uint8_t address_byte);
    void Receive(uint8_t data);
    void Send();
    void Stop();
    void Answer(uint8_t condition, uint8_t data);
    void FinishWriteCycle();

    enum class Transfer { kNone, kWrite, kRead };

    avr_t* avr_;
    avr_irq_t* irqs_;
    avr_irq_t* twi_output_ = nullptr;  // the AVR's IRQs we are connected to
    avr_irq_t* twi_input_ = nullptr;
    std::optional<uint16_t> corrupt_address_;
    Memory memory_;

    Transfer transfer_ = Transfer::kNone;
    uint8_t selected_ = 0;      // the address byte that selected us
    std::size_t received_ = 0;  // bytes received in this write, address bytes included
    uint8_t address_high_ = 0;  // the first address byte of a write
    uint16_t counter_ = 0;      // the address counter
    uint16_t latch_page_ = 0;   // first address of the page being written
    std::array<uint8_t, kPageSize> latch_{};
    std::array<bool, kPageSize> latched_{};
    bool writing_ = false;    // a write cycle is running until write_end_
    uint64_t write_end_ = 0;  // in AVR cycles
};

}  // namespace fv1sim
