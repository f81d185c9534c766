// WAV files: the one reader of RIFF/WAVE audio (PCM of 16, 24 or 32 bits,
// 32-bit float, also inside WAVE_FORMAT_EXTENSIBLE; one or two channels)
// into the FV-1's 24-bit ADC words, and the writer of what the simulated
// chip's DACs give (24-bit PCM, two channels).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace tarvik::audio {

using Word = std::int32_t;  // 24-bit two's complement, sign-extended

// What is wrong with a file that is not read, with the number its words
// need (the format tag, the bits of a sample, the channels).
enum class WavProblem : std::uint8_t {
    NotWav,     // no RIFF/WAVE header
    Truncated,  // a chunk or the sample data runs past the end of the file
    NoFormat,   // no "fmt " chunk, or one too short to read
    NoData,     // no "data" chunk
    Encoding,   // value: the format tag (6 A-law, 7 mu-law, ...)
    Bits,       // value: bits per sample (8, 20, 64, ...)
    Channels,   // value: the channel count (0, 3 or more)
    Rate,       // a sample rate of 0
    Layout,     // a block size that does not match the channels and bits
};

struct WavError {
    WavProblem problem;
    std::uint32_t value = 0;
    bool operator==(const WavError&) const = default;
};

enum class SampleFormat : std::uint8_t { Pcm16, Pcm24, Pcm32, Float32 };

// A file's samples as ADC words: 24-bit samples as they are, 16-bit ones
// shifted left by 8, 32-bit ones right by 8 (toward -infinity), floats
// x * 2^23 rounded (half away from zero) and clamped; NaN gives 0.
struct Audio {
    std::uint32_t rate = 0;
    unsigned channels = 0;  // 1 or 2
    SampleFormat format = SampleFormat::Pcm24;
    std::vector<Word> words;  // frame by frame, channel by channel

    std::size_t Frames() const { return channels == 0 ? 0 : words.size() / channels; }
};

std::variant<Audio, WavError> ReadWav(std::span<const std::uint8_t> bytes);

// Whether the first bytes of a file may begin a WAV file ("RIFF", a size,
// "WAVE"), so that no more of one that cannot (a device of endless zeros, a
// film) need be read.
bool MayBeginWav(std::span<const std::uint8_t> start);

// The word of a float sample, as ReadWav takes it.
Word WordOfFloat(double sample);

// Two channels of the words, interleaved: mono feeds both.
std::vector<Word> Stereo(const Audio& audio);

// A 24-bit stereo PCM file: the 44 bytes before the samples, for so many
// frames, and the frames (interleaved words) appended to a file's bytes.
// The largest length a WAV file's sizes can say.
constexpr std::size_t kMaxStereoFrames = (0xFFFFFFFFu - 36u) / 6u;
std::string WavHeader(std::size_t frames, std::uint32_t rate);
void AppendFrames(std::span<const Word> stereo, std::string& bytes);

}  // namespace tarvik::audio
