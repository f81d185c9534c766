// The simulated FV-1 and WAV files for the page's player, as a WebAssembly
// module of their own (tarvik_simulator.wasm) with C functions only: the
// player's AudioWorklet runs it at the clock's rate, the page saves what it
// gives as the WAV file tarvik-cli --simulate writes, and the benchmark runs
// it in Node. Words are 24-bit, sign-extended in 32 bits; stereo frames are
// interleaved, left first.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "fv1_chip.h"
#include "wav_file.h"

namespace {

namespace sim = tarvik::simulating;
namespace audio = tarvik::audio;

// The last WAV file read: its words as two channels, or why it was not read.
struct Read {
    audio::Audio audio;
    audio::WavError error{};
    bool ok = false;
    std::vector<audio::Word> stereo;
};
Read read;

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void* tarvik_sim_alloc(std::size_t bytes) {
    return std::malloc(bytes);
}

EMSCRIPTEN_KEEPALIVE void tarvik_sim_release(void* pointer) {
    std::free(pointer);
}

// A chip just after it loaded the program (512 bytes), with the pots in
// steps of 512.
EMSCRIPTEN_KEEPALIVE sim::Fv1Chip* tarvik_sim_new(const std::uint8_t* program, unsigned pot0,
                                                   unsigned pot1, unsigned pot2) {
    return new sim::Fv1Chip(
        sim::Decode(std::span<const std::uint8_t, sim::kProgramBytes>(program, sim::kProgramBytes)),
        {pot0, pot1, pot2});
}

EMSCRIPTEN_KEEPALIVE void tarvik_sim_free(sim::Fv1Chip* chip) {
    delete chip;
}

EMSCRIPTEN_KEEPALIVE void tarvik_sim_pots(sim::Fv1Chip* chip, unsigned pot0, unsigned pot1,
                                           unsigned pot2) {
    chip->SetPots({pot0, pot1, pot2});
}

EMSCRIPTEN_KEEPALIVE void tarvik_sim_run(sim::Fv1Chip* chip, const std::int32_t* input,
                                          std::int32_t* output, std::size_t frames) {
    chip->Run(std::span(input, 2 * frames), std::span(output, 2 * frames));
}

// A knob at v (0 to 1) as the chip's pot takes it: 0 to 511.
EMSCRIPTEN_KEEPALIVE unsigned tarvik_sim_pot_step(double v) {
    return sim::convention::PotStep(v);
}

// Float samples (as a browser decodes audio) as ADC words, as tarvik-cli
// takes a float WAV file's.
EMSCRIPTEN_KEEPALIVE void tarvik_sim_words_of_floats(const float* samples, std::int32_t* words,
                                                      std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) words[i] = audio::WordOfFloat(samples[i]);
}

// Reads a WAV file: 0 when read (then its rate, channels and frames), or the
// problem's code + 1 and its value. The words stay for tarvik_wav_words.
EMSCRIPTEN_KEEPALIVE unsigned tarvik_wav_read(const std::uint8_t* bytes, std::size_t size,
                                              std::uint32_t* info) {
    auto result = audio::ReadWav(std::span(bytes, size));
    read = {};
    if (const auto* error = std::get_if<audio::WavError>(&result)) {
        info[0] = error->value;
        return static_cast<unsigned>(error->problem) + 1;
    }
    read.audio = std::move(std::get<audio::Audio>(result));
    read.stereo = audio::Stereo(read.audio);
    info[0] = read.audio.rate;
    info[1] = read.audio.channels;
    info[2] = static_cast<std::uint32_t>(read.audio.Frames());
    return 0;
}

// The last file read as stereo ADC words, two a frame.
EMSCRIPTEN_KEEPALIVE const std::int32_t* tarvik_wav_words() {
    return read.stereo.data();
}

// The WAV file tarvik-cli --simulate writes for the DAC words: 44 bytes of
// header, then 6 a frame; bytes holds room for them all.
EMSCRIPTEN_KEEPALIVE std::size_t tarvik_wav_write(const std::int32_t* stereo, std::size_t frames,
                                                   std::uint32_t rate, std::uint8_t* bytes) {
    std::string file = audio::WavHeader(frames, rate);
    audio::AppendFrames(std::span(stereo, 2 * frames), file);
    std::copy(file.begin(), file.end(), bytes);
    return file.size();
}

}  // extern "C"
