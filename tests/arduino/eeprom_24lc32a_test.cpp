// The 24LC32A model driven through its IRQs with simavr's TWI messages, as
// the AVR's TWI master sends them, on an AVR that runs no code: the test
// moves the cycle count on to let simulated time pass.
#include "eeprom_24lc32a.h"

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
    explicit Bus(std::optional<uint16_t> corrupt = std::nullopt)
        : avr_(avr_make_mcu_by_name("atmega328p")), eeprom_(Init(avr_.get()), corrupt) {
        avr_irq_register_notify(eeprom_.Output(), &Bus::OnAnswer, this);
    }

    // Start (or repeated start) and the address byte; true when acknowledged.
    bool Start(uint8_t address_byte) {
        return Send(TWI_COND_START, address_byte, 0) && answer_->u.twi.msg == TWI_COND_ACK;
    }
    bool Write(uint8_t data) {
        return Send(TWI_COND_WRITE | TWI_COND_ACK, kWriteAddress, data) &&
               answer_->u.twi.msg == TWI_COND_ACK && answer_->u.twi.data == 1;
    }
    // A read of one byte; nullopt when the part sent nothing.
    std::optional<uint8_t> Read(bool acknowledge) {
        const uint8_t condition = TWI_COND_READ | (acknowledge ? TWI_COND_ACK : 0);
        if (!Send(condition, kReadAddress, 0) || answer_->u.twi.msg != TWI_COND_READ) {
            return std::nullopt;
        }
        return static_cast<uint8_t>(answer_->u.twi.data);
    }
    void Stop() { Send(TWI_COND_STOP, kWriteAddress, 1); }

    // A whole write: address, data, stop. True when every byte was acknowledged.
    bool WriteAt(uint16_t address, const std::vector<uint8_t>& data) {
        bool acknowledged = Start(kWriteAddress) && Write(static_cast<uint8_t>(address >> 8)) &&
                            Write(static_cast<uint8_t>(address));
        for (const uint8_t byte : data) acknowledged = Write(byte) && acknowledged;
        Stop();
        return acknowledged;
    }
    // A random read: address write, repeated start, `count` bytes, stop.
    std::vector<uint8_t> ReadAt(uint16_t address, std::size_t count) {
        std::vector<uint8_t> bytes;
        if (Start(kWriteAddress) && Write(static_cast<uint8_t>(address >> 8)) &&
            Write(static_cast<uint8_t>(address)) && Start(kReadAddress)) {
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
    Eeprom24lc32a& Eeprom() { return eeprom_; }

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
    Eeprom24lc32a eeprom_;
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

TEST(Eeprom24lc32a, IsErasedAndAnswersOnlyAddress0x50) {
    Bus bus;
    EXPECT_EQ(bus.ReadAt(0x000, 3), std::vector<uint8_t>({0xFF, 0xFF, 0xFF}));
    // 0x51 (A0 high) is another chip: no acknowledge, and its data is not ours.
    EXPECT_FALSE(bus.Start(0xA2));
    EXPECT_FALSE(bus.Write(0x00));
    EXPECT_FALSE(bus.Write(0x10));
    EXPECT_FALSE(bus.Write(0x55));
    bus.Stop();
    EXPECT_TRUE(bus.Start(kWriteAddress));  // no write cycle began
    bus.Stop();
    bus.Elapse(5000);
    EXPECT_EQ(Memory(bus, 0x010, 1), std::vector<uint8_t>({0xFF}));
}

TEST(Eeprom24lc32a, PageWriteWrapsWithinItsPage) {
    struct Case {
        uint16_t address;
        std::size_t count;
        std::vector<std::pair<uint16_t, std::vector<uint8_t>>> expected;  // address, bytes
    };
    const Case cases[] = {
        // From 0x05C, four bytes reach the end of page 0x040-0x05F; the other
        // four go to its start. 0x060, the next page, stays erased.
        {0x05C,
         8,
         {{0x03F, {0xFF}},
          {0x040, Bytes(4, 4)},
          {0x044, {0xFF}},
          {0x05B, {0xFF}},
          {0x05C, Bytes(0, 4)},
          {0x060, {0xFF}}}},
        // 34 bytes into one page: the last two overwrite the first two.
        {0x080, 34, {{0x080, {32, 33}}, {0x082, Bytes(2, 30)}, {0x0A0, {0xFF}}}},
        // Only the four MSBs of the high address byte are ignored: 0xF123 is 0x123.
        {0xF123, 2, {{0x123, {0, 1}}, {0x125, {0xFF}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        Bus bus;
        EXPECT_TRUE(bus.WriteAt(c.address, Bytes(0, c.count)));
        bus.Elapse(5000);
        for (const auto& [address, bytes] : c.expected) {
            EXPECT_EQ(Memory(bus, address, bytes.size()), bytes) << "at " << address;
        }
    }
}

TEST(Eeprom24lc32a, AcknowledgesNothingDuringTheWriteCycle) {
    Bus bus;
    ASSERT_TRUE(bus.WriteAt(0x200, {0x12, 0x34}));
    EXPECT_FALSE(bus.Start(kWriteAddress));
    EXPECT_FALSE(bus.Write(0x02));
    EXPECT_FALSE(bus.Start(kReadAddress));
    EXPECT_EQ(bus.Read(false), std::nullopt);
    bus.Stop();
    bus.Elapse(4999);
    EXPECT_FALSE(bus.Start(kWriteAddress));
    bus.Stop();
    EXPECT_EQ(Memory(bus, 0x200, 2), std::vector<uint8_t>({0xFF, 0xFF}));
    bus.Elapse(1);
    EXPECT_EQ(bus.ReadAt(0x200, 2), std::vector<uint8_t>({0x12, 0x34}));
}

TEST(Eeprom24lc32a, OnlyAStopAfterDataStartsAWrite) {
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

TEST(Eeprom24lc32a, ReadsRunOnAcrossPagesAndWrapAtTheEnd) {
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

TEST(Eeprom24lc32a, CorruptAddressStoresOneBitFlipped) {
    Bus bus(0x123);
    ASSERT_TRUE(bus.WriteAt(0x120, {0xA0, 0xA1, 0xA2, 0xA3, 0xA4}));
    bus.Elapse(5000);
    EXPECT_EQ(bus.ReadAt(0x120, 5), std::vector<uint8_t>({0xA0, 0xA1, 0xA2, 0xA2, 0xA4}));
}

}  // namespace
}  // namespace fv1sim
