// A 24LC-family serial EEPROM (24LC32A, 24LC64, 24LC128, 24LC256, 24LC512:
// the FV-1's boot memory and its larger kin) as a simavr part. It speaks
// simavr's TWI messages (avr_twi.h): the AVR's TWI raises a message for
// every start, address, data byte and stop it puts on the bus, and the part
// answers on its own IRQ, at once, with an acknowledge or a data byte.
// Several parts may share one bus, each at its own address.
//
// What the part does, as the chip does it:
// - It answers one 7-bit address, 0x50 to 0x57 (A0, A1, A2).
// - A write sends two address bytes, high first; the bits above the chip's
//   size are ignored, so an address past its end lands in its low bytes.
//   Data bytes that follow fill the page latch: the address bits within a
//   page count up and wrap within the page (32 bytes for the 24LC32A and
//   24LC64, 64 for the 24LC128 and 24LC256, 128 for the 24LC512), so a write
//   that runs past the end of its page goes on at the page's start.
// - A stop after at least one data byte starts the write cycle (5 ms of
//   simulated time unless told otherwise), during which the part
//   acknowledges nothing, not even its address (acknowledge polling waits
//   for this). The latched bytes are in the memory when the cycle ends. A
//   write with no data byte only sets the address counter; a new start
//   before the stop abandons the latched bytes.
// - With its WP pin held high it acknowledges every byte as ever, but the
//   stop starts no write cycle and keeps nothing: it answers at once again.
// - A read returns bytes from the address counter on, across pages; after
//   the last byte it goes on at 0.
// - Erased, every byte is 0xFF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

struct avr_t;
struct avr_irq_t;

namespace fv1sim {

// A member of the family: its name, its size and its page.
struct ChipKind {
    std::string_view name;
    std::size_t size;
    std::size_t page_size;
};
inline constexpr ChipKind kChipKinds[] = {
    {"24lc32a", 4096, 32},  {"24lc64", 8192, 32},    {"24lc128", 16384, 64},
    {"24lc256", 32768, 64}, {"24lc512", 65536, 128},
};
inline constexpr const ChipKind& k24lc32a = kChipKinds[0];
// The kind of that name, or nothing.
const ChipKind* ChipKindNamed(std::string_view name);

// How one part is made and wired.
struct EepromSetup {
    const ChipKind* kind = &k24lc32a;
    uint8_t bus_address = 0x50;
    uint32_t write_cycle_us = 5000;
    bool write_protected = false;  // WP held high
    // The byte written here is stored with bit 0 flipped, as by a failing cell.
    std::optional<uint32_t> corrupt_address;
};

class Eeprom24lc {
public:
    static constexpr uint8_t kFirstBusAddress = 0x50;
    static constexpr uint8_t kLastBusAddress = 0x57;
    using Memory = std::vector<uint8_t>;

    // The part takes its time from `avr`.
    Eeprom24lc(avr_t* avr, const EepromSetup& setup);
    ~Eeprom24lc();
    Eeprom24lc(const Eeprom24lc&) = delete;
    Eeprom24lc& operator=(const Eeprom24lc&) = delete;

    // Connects the part to the AVR's TWI, e.g. AVR_IOCTL_TWI_GETIRQ(0): SDA
    // and SCL of an ATmega328P.
    void Attach(uint32_t twi_ioctl);

    // The IRQ the part listens on for the master's messages, and the IRQ it
    // answers on.
    avr_irq_t* Input() const;
    avr_irq_t* Output() const;

    const EepromSetup& setup() const { return setup_; }
    std::size_t Size() const { return setup_.kind->size; }

    // The memory as it stands at the AVR's current cycle: a write cycle that
    // has ended by now is in it, one still running is not.
    const Memory& Contents();
    // Replaces the memory (Size() bytes), as a chip programmed elsewhere
    // would hold it.
    void Load(std::span<const uint8_t> memory);

private:
    static void OnMessage(avr_irq_t* irq, uint32_t value, void* param);
    void Handle(uint8_t condition, uint8_t address, uint8_t data);
    void Start(uint8_t address_byte);
    void Receive(uint8_t data);
    void Send();
    void Stop();
    void Answer(uint8_t condition, uint8_t data);
    void FinishWriteCycle();
    uint32_t Mask() const { return static_cast<uint32_t>(Size() - 1); }
    uint32_t PageMask() const { return static_cast<uint32_t>(setup_.kind->page_size - 1); }

    enum class Transfer { kNone, kWrite, kRead };

    avr_t* avr_;
    EepromSetup setup_;
    avr_irq_t* irqs_;
    avr_irq_t* twi_output_ = nullptr;  // the AVR's IRQs we are connected to
    avr_irq_t* twi_input_ = nullptr;
    Memory memory_;

    Transfer transfer_ = Transfer::kNone;
    uint8_t selected_ = 0;      // the address byte that selected us
    std::size_t received_ = 0;  // bytes received in this write, address bytes included
    uint8_t address_high_ = 0;  // the first address byte of a write
    uint32_t counter_ = 0;      // the address counter
    uint32_t latch_page_ = 0;   // first address of the page being written
    std::vector<uint8_t> latch_;
    std::vector<bool> latched_;
    bool writing_ = false;    // a write cycle is running until write_end_
    uint64_t write_end_ = 0;  // in AVR cycles
};

}  // namespace fv1sim
