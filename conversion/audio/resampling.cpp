#include "resampling.h"

#include <samplerate.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace tarvik::audio {

namespace {

// The best of libsamplerate's converters: its noise lies below the ADC
// words' last bit (about 145 dB down, 97 % of the band kept). It costs
// several times what the simulation of a simple program does, so a long
// input is converted block by block and the progress told.
constexpr int kConverter = SRC_SINC_BEST_QUALITY;
// Input frames a block.
constexpr std::size_t kBlockFrames = 1 << 16;

struct StateDeleter {
    void operator()(SRC_STATE* state) const { src_delete(state); }
};

}  // namespace

std::variant<std::vector<Word>, ResampleError, ResampleStopped> Resample(
    std::span<const Word> words, unsigned channels, std::uint32_t from, std::uint32_t to,
    const ResampleProgress& progress) {
    const std::size_t frames = words.size() / channels;
    const double ratio = static_cast<double>(to) / from;
    const auto wanted = static_cast<std::size_t>(std::llround(static_cast<double>(frames) * ratio));
    if (frames == 0) return std::vector<Word>{};
    if (!src_is_valid_ratio(ratio)) {
        // libsamplerate's own error for it, before any room is made.
        float none[1]{}, nothing[1]{};
        SRC_DATA probe{};
        probe.data_in = none;
        probe.data_out = nothing;
        probe.src_ratio = ratio;
        return ResampleError{src_simple(&probe, kConverter, static_cast<int>(channels))};
    }
    int error = 0;
    const std::unique_ptr<SRC_STATE, StateDeleter> state(
        src_new(kConverter, static_cast<int>(channels), &error));
    if (!state) return ResampleError{error};

    // The converter's own length differs by a frame or so: cut or filled
    // with silence to the length wanted.
    std::vector<Word> result(wanted * channels, 0);
    std::vector<float> in(kBlockFrames * channels);
    const auto room = static_cast<std::size_t>(std::ceil(kBlockFrames * ratio)) + 64;
    std::vector<float> out(room * channels);
    std::size_t taken = 0, given = 0;
    for (bool ended = false; !ended;) {
        const std::size_t count = std::min(kBlockFrames, frames - taken);
        const std::span<const Word> block = words.subspan(taken * channels, count * channels);
        for (std::size_t i = 0; i < block.size(); ++i)
            in[i] = static_cast<float>(block[i]) / 8388608.0f;
        SRC_DATA data{};
        data.data_in = in.data();
        data.input_frames = static_cast<long>(count);
        data.data_out = out.data();
        data.output_frames = static_cast<long>(room);
        data.src_ratio = ratio;
        data.end_of_input = taken + count == frames;
        if ((error = src_process(state.get(), &data)) != 0) return ResampleError{error};
        const auto used = static_cast<std::size_t>(data.input_frames_used);
        const auto made = static_cast<std::size_t>(data.output_frames_gen);
        const std::size_t kept = std::min(made, wanted - std::min(wanted, given));
        for (std::size_t i = 0; i < kept * channels; ++i)
            result[given * channels + i] = WordOfFloat(out[i]);
        given += kept;
        taken += used;
        // At the end of the input, the converter gives what it holds until
        // it gives nothing more (and a converter that neither takes nor
        // gives is not waited for).
        ended = (data.end_of_input && used == count && (made == 0 || given == wanted)) ||
                (used == 0 && made == 0);
        if (progress && !progress(taken, frames)) return ResampleStopped{};
    }
    return result;
}

const char* ResampleErrorText(const ResampleError& error) {
    return src_strerror(error.code);
}

}  // namespace tarvik::audio
