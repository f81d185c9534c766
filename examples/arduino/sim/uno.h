// An ATmega328P at 16 MHz, as on an Arduino Uno, running a firmware ELF in
// simavr. Serial (USART0) output goes to a callback instead of the console.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct avr_t;
struct avr_irq_t;

namespace fv1sim {

class Uno {
public:
    static constexpr uint32_t kFrequency = 16000000;

    // Loads the ELF; throws std::runtime_error when it cannot be read.
    explicit Uno(const std::string& elf_path);
    ~Uno();
    Uno(const Uno&) = delete;
    Uno& operator=(const Uno&) = delete;

    avr_t* Avr() const { return avr_.get(); }

    // Every byte the firmware sends through Serial, as it leaves the USART.
    void OnSerialByte(std::function<void(uint8_t)> sink);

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
    bool Step();  // one instruction; false when the CPU has stopped

    std::unique_ptr<avr_t, AvrDeleter> avr_;
    std::function<void(uint8_t)> serial_sink_;
};

}  // namespace fv1sim
