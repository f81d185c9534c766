/*
 * Emulates a 24LC-family EEPROM as a simavr peripheral driven by TWI messages. OnMessage unpacks
 * each message raised on the input IRQ, and Handle runs stop, start, data write and read in that
 * order. Before that, Handle commits any write cycle that has ended by the current AVR cycle.
 * Start selects the part and picks read or write, Receive takes two address bytes and then fills
 * the page latch, and Stop arms the write cycle. No timer exists: FinishWriteCycle copies the
 * latch into memory_ only when the next message arrives or Contents is called.
 */
#include "eeprom_24lc.h"

#include <avr_twi.h>
#include <sim_avr.h>
#include <sim_irq.h>
#include <sim_time.h>

#include <algorithm>

namespace fv1sim {
namespace {

enum : uint32_t { kInputIrq, kOutputIrq, kIrqCount };
const char* kIrqNames[kIrqCount] = {"32<24lc.in", "32>24lc.out"};

}  // namespace

// Exact, case-sensitive match. The pointer refers into kChipKinds and stays valid for the
// program's life.
const ChipKind* ChipKindNamed(std::string_view name) {
    for (const ChipKind& kind : kChipKinds) {
        if (kind.name == name) return &kind;
    }
    return nullptr;
}

Eeprom24lc::Eeprom24lc(avr_t* avr, const EepromSetup& setup)
    : avr_(avr),
      setup_(setup),
      irqs_(avr_alloc_irq(&avr->irq_pool, 0, kIrqCount, kIrqNames)),
      memory_(setup.kind->size, 0xFF),
      latch_(setup.kind->page_size),
      latched_(setup.kind->page_size) {
    avr_irq_register_notify(irqs_ + kInputIrq, &Eeprom24lc::OnMessage, this);
}

Eeprom24lc::~Eeprom24lc() {
    if (twi_output_) avr_unconnect_irq(twi_output_, Input());
    if (twi_input_) avr_unconnect_irq(Output(), twi_input_);
    avr_free_irq(irqs_, kIrqCount);
}

void Eeprom24lc::Attach(uint32_t twi_ioctl) {
    twi_output_ = avr_io_getirq(avr_, twi_ioctl, TWI_IRQ_OUTPUT);
    twi_input_ = avr_io_getirq(avr_, twi_ioctl, TWI_IRQ_INPUT);
    avr_connect_irq(twi_output_, Input());
    avr_connect_irq(Output(), twi_input_);
}

avr_irq_t* Eeprom24lc::Input() const {
    return irqs_ + kInputIrq;
}
avr_irq_t* Eeprom24lc::Output() const {
    return irqs_ + kOutputIrq;
}

const Eeprom24lc::Memory& Eeprom24lc::Contents() {
    FinishWriteCycle();
    return memory_;
}

void Eeprom24lc::Load(std::span<const uint8_t> memory) {
    // A shorter span overwrites only the low bytes and leaves the rest as they were; bytes beyond
    // Size() are ignored.
    std::copy_n(memory.begin(), std::min(memory.size(), memory_.size()), memory_.begin());
}

void Eeprom24lc::OnMessage(avr_irq_t*, uint32_t value, void* param) {
    avr_twi_msg_irq_t message;
    message.u.v = value;
    static_cast<Eeprom24lc*>(param)->Handle(static_cast<uint8_t>(message.u.twi.msg),
                                            static_cast<uint8_t>(message.u.twi.addr),
                                            static_cast<uint8_t>(message.u.twi.data));
}

void Eeprom24lc::Handle(uint8_t condition, uint8_t address, uint8_t data) {
    // A cycle whose time is up is committed first, so the next start sees the part ready again.
    FinishWriteCycle();
    if (condition & TWI_COND_STOP) Stop();
    if (condition & TWI_COND_START) Start(address);
    if (condition & TWI_COND_WRITE) Receive(data);
    if (condition & TWI_COND_READ) Send();
}

void Eeprom24lc::Start(uint8_t address_byte) {
    // A start before the stop abandons a page write.
    if (transfer_ == Transfer::kWrite) std::fill(latched_.begin(), latched_.end(), false);
    transfer_ = Transfer::kNone;
    // Busy with a write cycle, or not our address: no acknowledge.
    if (writing_ || (address_byte >> 1) != setup_.bus_address) return;
    selected_ = address_byte;
    transfer_ = (address_byte & 1) ? Transfer::kRead : Transfer::kWrite;
    received_ = 0;
    Answer(TWI_COND_ACK, 1);
}

void Eeprom24lc::Receive(uint8_t data) {
    if (transfer_ != Transfer::kWrite) return;
    if (received_ == 0) {
        address_high_ = data;
    } else if (received_ == 1) {
        // With a 24LC32A, bytes 0x1F and 0xFE give 0x1FFE & 0xFFF = 0xFFE, with page start 0xFE0.
        counter_ = ((static_cast<uint32_t>(address_high_) << 8) | data) & Mask();
        latch_page_ = counter_ & ~PageMask();
    } else {
        const uint32_t offset = counter_ & PageMask();
        latch_[offset] = data;
        latched_[offset] = true;
        // From offset 31 of a 32-byte page the next offset is 0, so a 33rd data byte overwrites
        // the first in the latch.
        counter_ = latch_page_ | ((offset + 1) & PageMask());
    }
    ++received_;
    Answer(TWI_COND_ACK, 1);
}

void Eeprom24lc::Send() {
    if (transfer_ != Transfer::kRead) return;
    Answer(TWI_COND_READ, memory_[counter_]);
    counter_ = (counter_ + 1) & Mask();
}

void Eeprom24lc::Stop() {
    // The two address bytes come first, so more than two received means at least one data byte.
    const bool any_latched = transfer_ == Transfer::kWrite && received_ > 2;
    transfer_ = Transfer::kNone;
    if (!any_latched) return;
    if (setup_.write_protected) {
        // Every byte was acknowledged; none is kept, and no cycle runs.
        std::fill(latched_.begin(), latched_.end(), false);
        return;
    }
    writing_ = true;
    // At 16 MHz, 5000 µs is 80000 cycles. While writing_ is set, Start acknowledges nothing, so
    // latch_page_ and the latch stay unchanged until the commit.
    write_end_ = avr_->cycle + avr_usec_to_cycles(avr_, setup_.write_cycle_us);
}

void Eeprom24lc::Answer(uint8_t condition, uint8_t data) {
    avr_raise_irq(Output(), avr_twi_irq_msg(condition, selected_, data));
}

void Eeprom24lc::FinishWriteCycle() {
    if (!writing_ || avr_->cycle < write_end_) return;
    for (std::size_t offset = 0; offset < latch_.size(); ++offset) {
        if (!latched_[offset]) continue;
        const std::size_t address = latch_page_ + offset;
        // Only latched offsets are stored, and the other bytes of the page keep their old values.
        // The flip happens only here, so Load never corrupts a byte.
        const bool flip = setup_.corrupt_address && *setup_.corrupt_address == address;
        memory_[address] = static_cast<uint8_t>(latch_[offset] ^ (flip ? 1 : 0));
    }
    std::fill(latched_.begin(), latched_.end(), false);
    writing_ = false;
}

}  // namespace fv1sim
