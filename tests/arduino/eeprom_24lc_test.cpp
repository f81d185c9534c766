// The 24LC-family model driven through its IRQs with simavr's TWI messages,
// as the AVR's TWI master sends them, on an AVR that runs no code: the test
// moves the cycle count on to let simulated time pass.
#include "eeprom_24lc.h"

#include <avr_twi.h>
#include <gtest/gtest.h>
#include <sim_avr.h>
#include <sim_time.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace fv1sim {
namespace {

constexpr uint8_t kWriteAddress = 0xA0;  // 0x50 and the write bit
constexpr uint8_t kReadAddress = 0xA1;

EepromSetup Kind(const char* name) {
    EepromSetup setup;
    setup.kind = ChipKindNamed(name);
    return setup;
}

struct AvrDeleter {
    void operator()(avr_t* avr) const {
        avr_terminate(avr);
        std::free(avr);
    }
};

// The master's side of the bus: every call raises one message on the
// part's input and returns what the part answered on its output.
class Bus {
public:
    explicit Bus(const EepromSetup& setup = {})
        : avr_(avr_make_mcu_by_name("atmega328p")),
          eeprom_(Init(avr_.get()), setup),
          write_(static_cast<uint8_t>(setup.bus_address << 1)),
          read_(static_cast<uint8_t>(write_ | 1)) {
        avr_irq_register_notify(eeprom_.Output(), &Bus::OnAnswer, this);
    }

    // Start (or repeated start) and the address byte; true when acknowledged.
    bool Start(uint8_t address_byte) {
        return Send(TWI_COND_START, address_byte, 0) && answer_->u.twi.msg == TWI_COND_ACK;
    }
    bool Write(uint8_t data) {
        return Send(TWI_COND_WRITE | TWI_COND_ACK, write_, data) &&
               answer_->u.twi.msg == TWI_COND_ACK && answer_->u.twi.data == 1;
    }
    // A read of one byte; nullopt when the part sent nothing.
    std::optional<uint8_t> Read(bool acknowledge) {
        const uint8_t condition = TWI_COND_READ | (acknowledge ? TWI_COND_ACK : 0);
        if (!Send(condition, read_, 0) || answer_->u.twi.msg != TWI_COND_READ) {
            return std::nullopt;
        }
        return static_cast<uint8_t>(answer_->u.twi.data);
    }
    void Stop() { Send(TWI_COND_STOP, write_, 1); }

    // A whole write: address, data, stop. True when every byte was acknowledged.
    bool WriteAt(uint16_t address, const std::vector<uint8_t>& data) {
        bool acknowledged = Start(write_) && Write(static_cast<uint8_t>(address >> 8)) &&
                            Write(static_cast<uint8_t>(address));
        for (const uint8_t byte : data) acknowledged = Write(byte) && acknowledged;
        Stop();
        return acknowledged;
    }
    // A random read: address write, repeated start, `count` bytes, stop.
    std::vector<uint8_t> ReadAt(uint16_t address, std::size_t count) {
        std::vector<uint8_t> bytes;
        if (Start(write_) && Write(static_cast<uint8_t>(address >> 8)) &&
            Write(static_cast<uint8_t>(address)) && Start(read_)) {
            for (std::size_t i = 0; i < count; ++i) {
                const auto byte = Read(i + 1 < count);
                if (!byte) break;
                bytes.push_back(*byte);
            }
        }
        Stop();
        return bytes;
    }

    void Elapse(uint32_t microseconds) {
        avr_->cycle += avr_usec_to_cycles(avr_.get(), microseconds);
    }
    Eeprom24lc& Eeprom() { return eeprom_; }

private:
    static avr_t* Init(avr_t* avr) {
        avr_init(avr);
        avr->frequency = 16000000;
        return avr;
    }
    static void OnAnswer(avr_irq_t*, uint32_t value, void* param) {
        auto* bus = static_cast<Bus*>(param);
        bus->answer_.emplace();
        bus->answer_->u.v = value;
    }
    // Raises the message; true when the part answered it.
    bool Send(uint8_t condition, uint8_t address, uint8_t data) {
        answer_.reset();
        avr_raise_irq(eeprom_.Input(), avr_twi_irq_msg(condition, address, data));
        return answer_.has_value();
    }

    std::unique_ptr<avr_t, AvrDeleter> avr_;
    Eeprom24lc eeprom_;
    uint8_t write_;  // the part's address byte for a write, and for a read
    uint8_t read_;
    std::optional<avr_twi_msg_irq_t> answer_;
};

std::vector<uint8_t> Bytes(uint8_t first, std::size_t count) {
    std::vector<uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(first + i);
    return bytes;
}

std::vector<uint8_t> Memory(Bus& bus, std::size_t from, std::size_t count) {
    const auto& memory = bus.Eeprom().Contents();
    return {memory.begin() + static_cast<std::ptrdiff_t>(from),
            memory.begin() + static_cast<std::ptrdiff_t>(from + count)};
}

// Each part answers its own address alone: another address is another
// chip, whose data is not ours and which starts no write cycle here.
TEST(Eeprom24lc, IsErasedAndAnswersOnlyItsAddress) {
    for (const uint8_t address : {uint8_t{0x50}, uint8_t{0x53}, uint8_t{0x57}}) {
        SCOPED_TRACE(address);
        EepromSetup setup;
        setup.bus_address = address;
        Bus bus(setup);
        EXPECT_EQ(bus.ReadAt(0x000, 3), std::vector<uint8_t>({0xFF, 0xFF, 0xFF}));
        const uint8_t other = address == 0x57 ? 0xAC : static_cast<uint8_t>((address + 1) << 1);
        EXPECT_FALSE(bus.Start(other));
        EXPECT_FALSE(bus.Write(0x00));
        EXPECT_FALSE(bus.Write(0x10));
        EXPECT_FALSE(bus.Write(0x55));
        bus.Stop();
        EXPECT_TRUE(bus.Start(static_cast<uint8_t>(address << 1)));  // no write cycle began
        bus.Stop();
        bus.Elapse(5000);
        EXPECT_EQ(Memory(bus, 0x010, 1), std::vector<uint8_t>({0xFF}));
    }
}

// Each kind's page: a write wraps within it; the address bits above the
// kind's size are ignored.
TEST(Eeprom24lc, PageWriteWrapsWithinItsPage) {
    struct Case {
        const char* kind;
        uint16_t address;
        std::size_t count;
        std::vector<std::pair<uint32_t, std::vector<uint8_t>>> expected;  // address, bytes
    };
    const Case cases[] = {
        // From 0x05C, four bytes reach the end of page 0x040-0x05F; the other
        // four go to its start. 0x060, the next page, stays erased.
        {"24lc32a",
         0x05C,
         8,
         {{0x03F, {0xFF}},
          {0x040, Bytes(4, 4)},
          {0x044, {0xFF}},
          {0x05B, {0xFF}},
          {0x05C, Bytes(0, 4)},
          {0x060, {0xFF}}}},
        // 34 bytes into one page: the last two overwrite the first two.
        {"24lc32a", 0x080, 34, {{0x080, {32, 33}}, {0x082, Bytes(2, 30)}, {0x0A0, {0xFF}}}},
        // Only the four MSBs of the high address byte are ignored: 0xF123 is 0x123.
        {"24lc32a", 0xF123, 2, {{0x123, {0, 1}}, {0x125, {0xFF}}}},
        // 8 KB: three bits ignored; the same 32-byte pages.
        {"24lc64", 0xF123, 2, {{0x1123, {0, 1}}, {0x0123, {0xFF}}}},
        {"24lc64", 0x1FFC, 8, {{0x1FE0, Bytes(4, 4)}, {0x1FFC, Bytes(0, 4)}, {0x0000, {0xFF}}}},
        // 64-byte pages: 32 bytes from 0x30 on wrap to 0x00, not on to 0x40.
        {"24lc128",
         0x0030,
         32,
         {{0x0030, Bytes(0, 16)}, {0x0000, Bytes(16, 16)}, {0x0040, {0xFF}}}},
        {"24lc256", 0xFFF0, 2, {{0x7FF0, {0, 1}}}},
        // 128-byte pages, and all sixteen bits count.
        {"24lc512",
         0xFFF0,
         20,
         {{0xFFF0, Bytes(0, 16)}, {0xFF80, Bytes(16, 4)}, {0x0000, {0xFF}}, {0x7FF0, {0xFF}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " at " << c.address);
        Bus bus(Kind(c.kind));
        EXPECT_TRUE(bus.WriteAt(c.address, Bytes(0, c.count)));
        bus.Elapse(5000);
        for (const auto& [address, bytes] : c.expected) {
            EXPECT_EQ(Memory(bus, address, bytes.size()), bytes) << "at " << address;
        }
    }
}

// Nothing answers until the write cycle ends, however long the chip takes:
// acknowledge polling finds its end.
TEST(Eeprom24lc, AcknowledgesNothingDuringTheWriteCycle) {
    for (const uint32_t cycle : {5000u, 3000u}) {
        SCOPED_TRACE(cycle);
        EepromSetup setup;
        setup.write_cycle_us = cycle;
        Bus bus(setup);
        ASSERT_TRUE(bus.WriteAt(0x200, {0x12, 0x34}));
        EXPECT_FALSE(bus.Start(kWriteAddress));
        EXPECT_FALSE(bus.Write(0x02));
        EXPECT_FALSE(bus.Start(kReadAddress));
        EXPECT_EQ(bus.Read(false), std::nullopt);
        bus.Stop();
        bus.Elapse(cycle - 1);
        EXPECT_FALSE(bus.Start(kWriteAddress));
        bus.Stop();
        EXPECT_EQ(Memory(bus, 0x200, 2), std::vector<uint8_t>({0xFF, 0xFF}));
        bus.Elapse(1);
        EXPECT_EQ(bus.ReadAt(0x200, 2), std::vector<uint8_t>({0x12, 0x34}));
    }
}

// WP held high: every byte acknowledged, nothing kept, and no write cycle,
// so the chip answers its address again at once.
TEST(Eeprom24lc, WriteProtectedAcknowledgesAndKeepsNothing) {
    EepromSetup setup;
    setup.write_protected = true;
    Bus bus(setup);
    EXPECT_TRUE(bus.WriteAt(0x040, Bytes(0, 32)));
    EXPECT_TRUE(bus.Start(kWriteAddress));
    bus.Stop();
    bus.Elapse(5000);
    EXPECT_EQ(bus.ReadAt(0x040, 32), std::vector<uint8_t>(32, 0xFF));
}

TEST(Eeprom24lc, OnlyAStopAfterDataStartsAWrite) {
    Bus bus;
    ASSERT_TRUE(bus.WriteAt(0x300, {0x5A}));
    bus.Elapse(5000);
    // The address alone sets the counter, with no write cycle: a current
    // address read follows at once.
    ASSERT_TRUE(bus.WriteAt(0x300, {}));
    ASSERT_TRUE(bus.Start(kReadAddress));
    EXPECT_EQ(bus.Read(false), 0x5A);
    bus.Stop();
    // A repeated start before the stop abandons the data.
    ASSERT_TRUE(bus.Start(kWriteAddress));
    ASSERT_TRUE(bus.Write(0x03) && bus.Write(0x00) && bus.Write(0x77));
    ASSERT_TRUE(bus.Start(kReadAddress));
    bus.Stop();
    EXPECT_TRUE(bus.Start(kWriteAddress));
    bus.Stop();
    bus.Elapse(5000);
    EXPECT_EQ(Memory(bus, 0x300, 1), std::vector<uint8_t>({0x5A}));
}

TEST(Eeprom24lc, ReadsRunOnAcrossPagesAndWrapAtTheEnd) {
    Bus bus;
    ASSERT_TRUE(bus.WriteAt(0xFF0, Bytes(0xF0, 16)));
    bus.Elapse(5000);
    ASSERT_TRUE(bus.WriteAt(0x010, Bytes(0x10, 16)));
    bus.Elapse(5000);
    ASSERT_TRUE(bus.WriteAt(0x020, Bytes(0x20, 16)));
    bus.Elapse(5000);
    std::vector<uint8_t> expected = Bytes(0xF8, 8);  // 0xFF8 to 0xFFF
    expected.insert(expected.end(), 16, 0xFF);       // 0x000 to 0x00F
    const auto low = Bytes(0x10, 31);                // 0x010 to 0x02E, across a page
    expected.insert(expected.end(), low.begin(), low.end());
    EXPECT_EQ(bus.ReadAt(0xFF8, expected.size()), expected);
    // The counter goes on after the stop: a current address read gives 0x02F.
    ASSERT_TRUE(bus.Start(kReadAddress));
    EXPECT_EQ(bus.Read(false), 0x2F);
    bus.Stop();
}

// The 24LC512's last byte is 0xFFFF: its reads wrap there, not at 4 KB.
TEST(Eeprom24lc, TheLargestChipReadsWrapAtItsEnd) {
    Bus bus(Kind("24lc512"));
    ASSERT_TRUE(bus.WriteAt(0xFFFE, {0x12, 0x34}));
    bus.Elapse(5000);
    ASSERT_TRUE(bus.WriteAt(0x0000, {0x56}));
    bus.Elapse(5000);
    EXPECT_EQ(bus.ReadAt(0xFFFE, 3), std::vector<uint8_t>({0x12, 0x34, 0x56}));
    EXPECT_EQ(bus.Eeprom().Contents().size(), 65536u);
}

TEST(Eeprom24lc, CorruptAddressStoresOneBitFlipped) {
    EepromSetup setup;
    setup.corrupt_address = 0x123;
    Bus bus(setup);
    ASSERT_TRUE(bus.WriteAt(0x120, {0xA0, 0xA1, 0xA2, 0xA3, 0xA4}));
    bus.Elapse(5000);
    EXPECT_EQ(bus.ReadAt(0x120, 5), std::vector<uint8_t>({0xA0, 0xA1, 0xA2, 0xA2, 0xA4}));
}

}  // namespace
}  // namespace fv1sim
