// An ATmega328P at 16 MHz, as on an Arduino Uno, running a firmware ELF in
// simavr. Serial (USART0) output goes to a callback instead of the console;
// bytes can be handed to its receiver, as if they had arrived on RX.
//
// With a boot loader (Optiboot's ELF, linked at 0x7E00) the chip starts
// there, as the Uno's BOOTRST fuse makes it, and the boot loader may write
// the flash (SPM). Without a sketch the rest of the flash is erased, as on a
// bare board.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

struct avr_t;
struct avr_irq_t;

namespace fv1sim {

class Uno {
public:
    static constexpr uint32_t kFrequency = 16000000;
    // One byte of 8N1 at 115200 baud: ten bits, 1,389 cycles at 16 MHz.
    static constexpr uint64_t kCyclesPerSerialByte = 1389;

    // The rate a USART of this clock runs at when set up for `baud` as the
    // Arduino core and the Uno's USB chip set theirs up (double speed, the
    // divider rounded down): 117,647 for 115200, 500,000 for 500000.
    static unsigned UsartRate(unsigned baud);
    // Ten bits at that rate, in cycles.
    static uint64_t CyclesPerByte(unsigned rate);

    // Where the boot loader starts: the last 512 bytes of the flash.
    static constexpr uint32_t kBootLoaderStart = 0x7E00;

    // Loads the sketch's ELF (none when empty) and the boot loader's (none
    // when empty); throws std::runtime_error when one cannot be read, or when
    // neither is given.
    explicit Uno(const std::string& elf_path, const std::string& boot_loader_path = {});
    ~Uno();
    Uno(const Uno&) = delete;
    Uno& operator=(const Uno&) = delete;

    avr_t* Avr() const { return avr_.get(); }

    // Every byte the firmware sends through Serial, as it leaves the USART.
    void OnSerialByte(std::function<void(uint8_t)> sink);

    // Hands a byte to USART0's receiver. Bytes are lost, as on the chip,
    // while the firmware has not enabled the receiver.
    void ReceiveSerialByte(uint8_t byte);
    // Whether the receiver takes another byte now: simavr's XON and XOFF.
    bool SerialReceiverHasRoom() const { return receiver_has_room_; }
    // Bytes in the receiver that the firmware has not read: the chip holds
    // two and the one it is shifting in, and loses what comes after.
    std::size_t SerialReceiverHeld() const;
    static constexpr std::size_t kChipReceiverBytes = 3;

    bool HasBootLoader() const { return boot_loader_; }

    // The rate USART0 runs at as the firmware has set it up: its divider
    // and double speed bit (after a reset both are 0: a megabaud).
    unsigned SerialRate() const;
    // simavr counts a parity bit in every byte that 8N1 does not send, and
    // times USART0's bytes by that; this makes a byte take ten bits at
    // SerialRate(), as on the wire. Call it after the firmware may have set
    // the baud rate: setting it again makes simavr count anew.
    void KeepSerialByteTime();

    // The reset line: the firmware starts over. Memory, the cycle count and
    // what is attached stay. MCUSR tells the boot loader it was the reset
    // line (EXTRF), as a port's DTR pulls it. The chip then waits out its
    // start-up time before its first instruction, and hears nothing.
    void Reset();
    // The Uno's fuses (low 0xFF: a full-swing crystal, SUT 11) hold the chip
    // 14 clocks and 65 ms after a reset. A host that writes as it opens the
    // port loses those bytes whole, as with a real board, instead of
    // reaching a boot loader that has enabled its receiver halfway through.
    static constexpr uint64_t kStartUpCycles = 14 + kFrequency / 1000 * 65;
    bool Starting() const { return Cycles() < start_at_; }

    // Moves the cycle count on without running: a crashed chip waits so for
    // its next reset.
    void Idle(uint64_t cycle);

    // Runs until the cycle count reaches `cycle`; false when the CPU stops.
    bool RunUntil(uint64_t cycle);

    enum class Outcome { kFinished, kTimeLimit, kStopped };
    // Runs until `finished()` holds, `limit_cycles` cycles have passed since
    // reset, or the CPU stops (crash, or a program that ends).
    template <class Finished>
    Outcome Run(Finished finished, uint64_t limit_cycles) {
        while (!finished()) {
            if (Cycles() >= limit_cycles) return Outcome::kTimeLimit;
            if (!Step()) return Outcome::kStopped;
        }
        return Outcome::kFinished;
    }

    uint64_t Cycles() const;
    double Seconds() const { return static_cast<double>(Cycles()) / kFrequency; }

private:
    struct AvrDeleter {
        void operator()(avr_t* avr) const;
    };
    static void OnUartOutput(avr_irq_t* irq, uint32_t value, void* param);
    static void OnUartXon(avr_irq_t* irq, uint32_t value, void* param);
    static void OnUartXoff(avr_irq_t* irq, uint32_t value, void* param);
    bool Step();  // one instruction; false when the CPU has stopped
    avr_irq_t* UartIrq(uint32_t index) const;

    std::unique_ptr<avr_t, AvrDeleter> avr_;
    std::function<void(uint8_t)> serial_sink_;
    bool receiver_has_room_ = true;
    bool boot_loader_ = false;
    uint64_t start_at_ = 0;  // cycle of the first instruction after a reset
};

// The Uno running the ELF, or nullptr after writing PROGRAM and why it
// could not be loaded to ERR.
std::unique_ptr<Uno> LoadUno(const std::string& elf_path, const char* program, std::ostream& err,
                             const std::string& boot_loader_path = {});

}  // namespace fv1sim
