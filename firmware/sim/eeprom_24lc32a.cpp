/*
 * Emulates a 24LC32A as a simavr TWI peripheral whose 4096 bytes, 32-byte pages, bus address 0x50
 * and 5 ms write cycle are all compile-time constants. OnMessage unpacks each message, and Handle
 * first commits an ended write cycle, then runs Stop, Start, Receive and Send in that order. Each
 * reply leaves through Answer on the output IRQ, which Attach connects to the AVR's TWI input.
 * Written bytes wait in the page latch until FinishWriteCycle, called from Handle or Contents,
 * finds that the cycle's end has been reached.
 */
#include "eeprom_24lc32a.h"

#include <avr_twi.h>
#include <sim_avr.h>
#include <sim_irq.h>
#include <sim_time.h>

namespace fv1sim {
namespace {

enum : uint32_t { kInputIrq, kOutputIrq, kIrqCount };
const char* kIrqNames[kIrqCount] = {"32<24lc32a.in", "32>24lc32a.out"};

// The two masks are 0xFFF and 0x1F; both rely on the sizes being powers of two.
constexpr uint16_t kAddressMask = Eeprom24lc32a::kSize - 1;
constexpr uint16_t kPageMask = Eeprom24lc32a::kPageSize - 1;

}  // namespace

Eeprom24lc32a::Eeprom24lc32a(avr_t* avr, std::optional<uint16_t> corrupt_address)
    : avr_(avr),
      irqs_(avr_alloc_irq(&avr->irq_pool, 0, kIrqCount, kIrqNames)),
      corrupt_address_(corrupt_address) {
    // The array starts erased; Load later replaces all 4096 bytes at once.
    memory_.fill(0xFF);
    avr_irq_register_notify(irqs_ + kInputIrq, &Eeprom24lc32a::OnMessage, this);
}

Eeprom24lc32a::~Eeprom24lc32a() {
    if (twi_output_) avr_unconnect_irq(twi_output_, Input());
    if (twi_input_) avr_unconnect_irq(Output(), twi_input_);
    avr_free_irq(irqs_, kIrqCount);
}

void Eeprom24lc32a::Attach(uint32_t twi_ioctl) {
    twi_output_ = avr_io_getirq(avr_, twi_ioctl, TWI_IRQ_OUTPUT);
    twi_input_ = avr_io_getirq(avr_, twi_ioctl, TWI_IRQ_INPUT);
    avr_connect_irq(twi_output_, Input());
    avr_connect_irq(Output(), twi_input_);
}

avr_irq_t* Eeprom24lc32a::Input() const {
    return irqs_ + kInputIrq;
}
avr_irq_t* Eeprom24lc32a::Output() const {
    return irqs_ + kOutputIrq;
}

const Eeprom24lc32a::Memory& Eeprom24lc32a::Contents() {
    FinishWriteCycle();
    return memory_;
}

void Eeprom24lc32a::OnMessage(avr_irq_t*, uint32_t value, void* param) {
    avr_twi_msg_irq_t message;
    message.u.v = value;
    static_cast<Eeprom24lc32a*>(param)->Handle(static_cast<uint8_t>(message.u.twi.msg),
                                               static_cast<uint8_t>(message.u.twi.addr),
                                               static_cast<uint8_t>(message.u.twi.data));
}

void Eeprom24lc32a::Handle(uint8_t condition, uint8_t address, uint8_t data) {
    FinishWriteCycle();
    if (condition & TWI_COND_STOP) Stop();
    if (condition & TWI_COND_START) Start(address);
    if (condition & TWI_COND_WRITE) Receive(data);
    if (condition & TWI_COND_READ) Send();
}

void Eeprom24lc32a::Start(uint8_t address_byte) {
    // A start before the stop abandons a page write.
    if (transfer_ == Transfer::kWrite) latched_.fill(false);
    transfer_ = Transfer::kNone;
    // Busy with a write cycle, or not our address: no acknowledge.
    if (writing_ || (address_byte >> 1) != kBusAddress) return;
    selected_ = address_byte;
    transfer_ = (address_byte & 1) ? Transfer::kRead : Transfer::kWrite;
    received_ = 0;
    Answer(TWI_COND_ACK, 1);
}

void Eeprom24lc32a::Receive(uint8_t data) {
    if (transfer_ != Transfer::kWrite) return;
    if (received_ == 0) {
        address_high_ = data;
    } else if (received_ == 1) {
        // address_high_ is promoted to int before the shift, so nothing is lost before masking.
        // Bytes 0x12 and 0x34 give 0x1234 & 0xFFF = 0x234, with page start 0x220.
        counter_ = static_cast<uint16_t>(((address_high_ << 8) | data) & kAddressMask);
        latch_page_ = static_cast<uint16_t>(counter_ & ~kPageMask);
    } else {
        const uint16_t offset = counter_ & kPageMask;
        latch_[offset] = data;
        latched_[offset] = true;
        // The offset wraps within the page: from 0x23F the counter returns to 0x220, not 0x240.
        counter_ = static_cast<uint16_t>(latch_page_ | ((offset + 1) & kPageMask));
    }
    ++received_;
    Answer(TWI_COND_ACK, 1);
}

void Eeprom24lc32a::Send() {
    if (transfer_ != Transfer::kRead) return;
    Answer(TWI_COND_READ, memory_[counter_]);
    // After 0xFFF the counter returns to 0x000, so a read may run across every page.
    counter_ = static_cast<uint16_t>((counter_ + 1) & kAddressMask);
}

void Eeprom24lc32a::Stop() {
    // More than two received bytes means at least one data byte followed the address.
    const bool any_latched = transfer_ == Transfer::kWrite && received_ > 2;
    transfer_ = Transfer::kNone;
    if (!any_latched) return;
    writing_ = true;
    write_end_ = avr_->cycle + avr_usec_to_cycles(avr_, kWriteCycleMicroseconds);
}

void Eeprom24lc32a::Answer(uint8_t condition, uint8_t data) {
    avr_raise_irq(Output(), avr_twi_irq_msg(condition, selected_, data));
}

void Eeprom24lc32a::FinishWriteCycle() {
    if (!writing_ || avr_->cycle < write_end_) return;
    for (std::size_t offset = 0; offset < kPageSize; ++offset) {
        if (!latched_[offset]) continue;
        const std::size_t address = latch_page_ + offset;
        const bool flip = corrupt_address_ && *corrupt_address_ == address;
        // Only latched offsets are written, and the bit-0 flip applies only to a committed byte at
        // corrupt_address_, never to loaded contents.
        memory_[address] = static_cast<uint8_t>(latch_[offset] ^ (flip ? 1 : 0));
    }
    latched_.fill(false);
    writing_ = false;
}

}  // namespace fv1sim
