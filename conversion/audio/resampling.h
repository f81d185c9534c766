// Audio at one rate converted to another: the seam to libsamplerate, which
// the native programs link and the page does not (the browser resamples).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <variant>
#include <vector>

#include "wav_file.h"

namespace tarvik::audio {

// libsamplerate's error number, where it could not convert.
struct ResampleError {
    int code;
    bool operator==(const ResampleError&) const = default;
};

// How far a conversion has come: input frames converted, of all of them;
// false stops it.
using ResampleProgress = std::function<bool(std::size_t done, std::size_t total)>;

// A conversion the progress stopped.
struct ResampleStopped {
    bool operator==(const ResampleStopped&) const = default;
};

// The frames (channels words each) taken from rate `from` to rate `to`:
// round(frames * to / from) frames, converted as floats (word / 2^23) with
// libsamplerate's best sinc converter, each sample back to a word as a float
// sample is taken (rounded and clamped). `progress`, if given, is told after
// every block of the input.
std::variant<std::vector<Word>, ResampleError, ResampleStopped> Resample(
    std::span<const Word> words, unsigned channels, std::uint32_t from, std::uint32_t to,
    const ResampleProgress& progress = {});

// libsamplerate's own words for its error, in English.
const char* ResampleErrorText(const ResampleError& error);

}  // namespace tarvik::audio
