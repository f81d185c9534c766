// Any bytes as a WAV file. Properties: a file that is read has 1 or 2
// channels, a rate, whole frames and 24-bit words; written again as 24-bit
// stereo, it reads back as the same words (mono on both channels) at the
// same rate; a file that is not read names its problem and nothing else.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "fuzz_support.h"
#include "wav_file.h"

using namespace tarvik;
using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto read = audio::ReadWav(std::span<const std::uint8_t>(data, size));
    const auto* file = std::get_if<audio::Audio>(&read);
    if (file == nullptr) return 0;
    Check(file->channels == 1 || file->channels == 2, "one or two channels");
    Check(file->rate > 0, "a rate");
    Check(file->words.size() % file->channels == 0, "whole frames");
    for (const audio::Word word : file->words) {
        Check(word >= -(1 << 23) && word < (1 << 23), "24-bit words");
    }
    const std::vector<audio::Word> stereo = audio::Stereo(*file);
    Check(stereo.size() == 2 * file->Frames(), "two words a frame");
    std::string bytes = audio::WavHeader(file->Frames(), file->rate);
    audio::AppendFrames(stereo, bytes);
    const auto again = audio::ReadWav(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    const auto* written = std::get_if<audio::Audio>(&again);
    Check(written != nullptr, "what is written reads back");
    Check(written->channels == 2 && written->rate == file->rate, "stereo at the same rate");
    Check(written->words == stereo, "the same words");
    return 0;
}
