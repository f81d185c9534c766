// The simulated FV-1: a decoded program running on stereo frames of ADC
// words, one pass of the program a frame, giving the DAC words.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "chip_conventions.h"
#include "fv1_program.h"

namespace tarvik::simulating {

// The three pots as the chip reads them: each a step of 512 (0 … 511).
using PotSteps = std::array<unsigned, 3>;

class Fv1Chip {
public:
    // As just after the chip loaded the program: registers, ACC, PACC, LR,
    // the delay memory and its pointer 0, RUN false, the LFOs at their start.
    Fv1Chip(Program program, PotSteps pots);

    // The pots from the next frame on, as a knob turned while the chip runs.
    void SetPots(PotSteps pots);

    // Runs one pass for each frame of input (ADCL, ADCR, interleaved) and
    // writes (DACL, DACR) to output, which holds as many words.
    void Run(std::span<const Word> input, std::span<Word> output);

private:
    void Pass();

    Program program_;
    std::array<Word, 3> pots_{};
    std::array<Word, kRegisterSlots> registers_{};
    Word acc_ = 0;
    Word pacc_ = 0;
    Word lr_ = 0;
    unsigned base_ = convention::kDelayStart;
    bool running_ = false;
    std::array<convention::Sine, 2> sines_{};
    std::array<Word, 2> ramps_{};
    std::vector<Word> memory_;
};

}  // namespace tarvik::simulating
