#include "resampling.h"

#include <samplerate.h>

#include <cmath>

namespace tarvik::audio {

// The best of libsamplerate's converters: its noise lies below the ADC
// words' last bit (about 145 dB down, 97 % of the band kept), and its cost
// is small beside the simulation's.
constexpr int kConverter = SRC_SINC_BEST_QUALITY;

std::variant<std::vector<Word>, ResampleError> Resample(std::span<const Word> words,
                                                        unsigned channels, std::uint32_t from,
                                                        std::uint32_t to) {
    const std::size_t frames = words.size() / channels;
    const double ratio = static_cast<double>(to) / from;
    const auto wanted = static_cast<std::size_t>(std::llround(static_cast<double>(frames) * ratio));
    if (frames == 0) return std::vector<Word>{};
    std::vector<float> in(words.size());
    for (std::size_t i = 0; i < words.size(); ++i)
        in[i] = static_cast<float>(words[i]) / 8388608.0f;
    // Room for what the converter gives beyond the length wanted.
    std::vector<float> out((wanted + 16) * channels);
    SRC_DATA data{};
    data.data_in = in.data();
    data.data_out = out.data();
    data.input_frames = static_cast<long>(frames);
    data.output_frames = static_cast<long>(wanted + 16);
    data.src_ratio = ratio;
    if (const int error = src_simple(&data, kConverter, static_cast<int>(channels))) {
        return ResampleError{error};
    }
    // The converter's own length differs by a frame or so: cut or filled
    // with silence to the length wanted.
    std::vector<Word> result(wanted * channels, 0);
    const std::size_t given =
        std::min(wanted, static_cast<std::size_t>(data.output_frames_gen)) * channels;
    for (std::size_t i = 0; i < given; ++i) result[i] = WordOfFloat(out[i]);
    return result;
}

const char* ResampleErrorText(const ResampleError& error) {
    return src_strerror(error.code);
}

}  // namespace tarvik::audio
