/*
 * Turns RIFF/WAVE bytes into 24-bit ADC words and writes 24-bit stereo PCM. ReadWav walks the
 * chunks, checks the first "fmt " with ReadFormat (which also resolves an extensible file's
 * sub-format tag), keeps the first "data", then converts each sample with WordAt by the
 * SampleFormat that FormatOf picks. Writing takes two calls: WavHeader gives the 44 bytes, then
 * AppendFrames adds interleaved stereo words, which Stereo makes from mono by duplication.
 */
#include "wav_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>

namespace tarvik::audio {

namespace {

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kFloat = 3;
constexpr std::uint16_t kExtensible = 0xFFFE;
// The size a chunk is given when its writer cannot know it.
constexpr std::uint32_t kUnknownSize = 0xFFFFFFFF;
// The GUID of a WAVE_FORMAT_EXTENSIBLE sub-format, after its first two
// bytes (the format tag): KSDATAFORMAT_SUBTYPE_... in file order.
constexpr std::array<std::uint8_t, 14> kGuidTail{0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Reads `count` bytes at `at` as little-endian, from the last byte down, so 0x34, 0x12 with count
// 2 give 0x1234; it checks no bounds, so callers keep at + count inside the span.
std::uint32_t Little(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t count) {
    std::uint32_t value = 0;
    for (std::size_t i = count; i-- > 0;) value = value << 8 | bytes[at + i];
    return value;
}

// False when the id would run past the end, so a short file never compares beyond its bytes.
bool Is(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view id) {
    return bytes.size() >= at + id.size() &&
           std::memcmp(bytes.data() + at, id.data(), id.size()) == 0;
}

struct Format {
    std::uint16_t tag = 0;
    unsigned channels = 0;
    std::uint32_t rate = 0;
    unsigned blockAlign = 0;
    unsigned bits = 0;
};

// The "fmt " chunk; an extensible one gives its sub-format's tag.
std::variant<Format, WavError> ReadFormat(std::span<const std::uint8_t> chunk) {
    if (chunk.size() < 16) return WavError{WavProblem::NoFormat};
    // Tag at offset 0, channels at 2, rate at 4, block align at 12, bits at 14; the byte rate at 8
    // is not read.
    Format format{static_cast<std::uint16_t>(Little(chunk, 0, 2)), Little(chunk, 2, 2),
                  Little(chunk, 4, 4), Little(chunk, 12, 2), Little(chunk, 14, 2)};
    // The sub-format tag sits at 24 and the GUID's other 14 bytes at 26 to 40; a mismatch is
    // reported as an Encoding problem carrying the extensible tag.
    if (format.tag == kExtensible) {
        // cbSize, valid bits, channel mask, then the sub-format's GUID.
        if (chunk.size() < 40 ||
            !std::equal(kGuidTail.begin(), kGuidTail.end(), chunk.begin() + 26)) {
            return WavError{WavProblem::Encoding, kExtensible};
        }
        format.tag = static_cast<std::uint16_t>(Little(chunk, 24, 2));
    }
    if (format.tag != kPcm && format.tag != kFloat)
        return WavError{WavProblem::Encoding, format.tag};
    if (format.channels < 1 || format.channels > 2) {
        return WavError{WavProblem::Channels, format.channels};
    }
    const bool pcm = format.tag == kPcm;
    if (pcm ? (format.bits != 16 && format.bits != 24 && format.bits != 32) : format.bits != 32) {
        return WavError{WavProblem::Bits, format.bits};
    }
    if (format.rate == 0) return WavError{WavProblem::Rate};
    // Stereo 24-bit must say 6, for example; this makes the data size divide into whole frames and
    // lets the sample width below step through it exactly.
    if (format.blockAlign != format.channels * format.bits / 8) return WavError{WavProblem::Layout};
    return format;
}

SampleFormat FormatOf(const Format& format) {
    if (format.tag == kFloat) return SampleFormat::Float32;
    return format.bits == 16   ? SampleFormat::Pcm16
           : format.bits == 24 ? SampleFormat::Pcm24
                               : SampleFormat::Pcm32;
}

Word WordAt(std::span<const std::uint8_t> data, std::size_t at, SampleFormat format) {
    switch (format) {
        case SampleFormat::Pcm16:
            // Sign-extended through int16 and then scaled, so 0x8000 gives -32768 * 256 =
            // -8388608.
            return static_cast<Word>(static_cast<std::int16_t>(Little(data, at, 2))) * 256;
        case SampleFormat::Pcm24:
            // Moved to the top byte and shifted back arithmetically to sign-extend: 0xFFFFFF gives
            // -1.
            return static_cast<Word>(Little(data, at, 3) << 8) >> 8;
        case SampleFormat::Pcm32:
            // Keeps the top 24 bits.
            return static_cast<Word>(Little(data, at, 4)) >> 8;
        case SampleFormat::Float32: {
            const std::uint32_t bits = Little(data, at, 4);
            float sample = 0;
            std::memcpy(&sample, &bits, sizeof sample);
            return WordOfFloat(sample);
        }
    }
    return 0;
}

}  // namespace

Word WordOfFloat(double sample) {
    if (std::isnan(sample)) return 0;
    // 0.5 gives 4194304; 1.0 gives 8388608, which the clamp lowers to 8388607.
    const double scaled = std::round(sample * 8388608.0);
    return static_cast<Word>(std::clamp(scaled, -8388608.0, 8388607.0));
}

// Checks only the bytes given, up to 12, and never the size in bytes 4 to 7; an empty or short
// start that matches so far gives true.
bool MayBeginWav(std::span<const std::uint8_t> start) {
    constexpr std::string_view kRiff = "RIFF", kWave = "WAVE";
    for (std::size_t i = 0; i < start.size() && i < 12; ++i) {
        if (i < 4 && start[i] != static_cast<std::uint8_t>(kRiff[i])) return false;
        if (i >= 8 && start[i] != static_cast<std::uint8_t>(kWave[i - 8])) return false;
    }
    return true;
}

std::variant<Audio, WavError> ReadWav(std::span<const std::uint8_t> bytes) {
    // "RIFF" is checked first, so a short file that is not WAV is NotWav rather than Truncated.
    if (!Is(bytes, 0, "RIFF")) return WavError{WavProblem::NotWav};
    if (bytes.size() < 12) return WavError{WavProblem::Truncated};
    if (!Is(bytes, 8, "WAVE")) return WavError{WavProblem::NotWav};
    std::optional<Format> format;
    std::optional<std::span<const std::uint8_t>> data;
    // Chunk after chunk to the end of the file (what RIFF's own size says
    // is often wrong); each is padded to an even size.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::size_t body = at + 8;
        // A chunk needs all 8 header bytes; fewer trailing bytes end the walk unread.
        std::size_t size = Little(bytes, at + 4, 4);
        // A file written into a pipe cannot give its length: its samples
        // run to its end.
        if (size == kUnknownSize && Is(bytes, at, "data")) size = bytes.size() - body;
        // Compared with what remains rather than body + size, so a huge size cannot wrap.
        if (size > bytes.size() - body) return WavError{WavProblem::Truncated};
        const std::span<const std::uint8_t> chunk = bytes.subspan(body, size);
        // Only the first "fmt " and first "data" count; later ones are skipped.
        if (Is(bytes, at, "fmt ") && !format) {
            std::variant<Format, WavError> read = ReadFormat(chunk);
            if (const auto* error = std::get_if<WavError>(&read)) return *error;
            format = std::get<Format>(read);
        } else if (Is(bytes, at, "data") && !data) {
            data = chunk;
        }
        // Odd sizes skip a pad byte: size 3 puts the next chunk at body + 4.
        at = body + size + (size & 1);
    }
    if (!format) return WavError{WavProblem::NoFormat};
    if (!data) return WavError{WavProblem::NoData};
    if (data->size() % format->blockAlign != 0) return WavError{WavProblem::Truncated};

    Audio audio{format->rate, format->channels, FormatOf(*format), {}};
    const std::size_t width = format->bits / 8;
    // Exact, as the data is whole blocks and a block is channels times width.
    audio.words.resize(data->size() / width);
    for (std::size_t i = 0; i < audio.words.size(); ++i) {
        audio.words[i] = WordAt(*data, i * width, audio.format);
    }
    return audio;
}

std::vector<Word> Stereo(const Audio& audio) {
    if (audio.channels == 2) return audio.words;
    std::vector<Word> stereo(2 * audio.words.size());
    for (std::size_t i = 0; i < audio.words.size(); ++i)
        stereo[2 * i] = stereo[2 * i + 1] = audio.words[i];
    return stereo;
}

std::string WavHeader(std::size_t frames, std::uint32_t rate) {
    std::string header;
    const auto put = [&header](std::uint32_t value, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i)
            header += static_cast<char>(value >> (8 * i) & 0xFF);
    };
    // Capped so 36 + dataBytes fits in 32 bits; each frame is two 3-byte samples.
    const auto dataBytes = static_cast<std::uint32_t>(std::min(frames, kMaxStereoFrames) * 6);
    header += "RIFF";
    // The RIFF size counts all after its first 8 bytes: "WAVE" (4), the fmt chunk (24) and the
    // data header (8), plus the samples.
    put(36 + dataBytes, 4);
    header += "WAVEfmt ";
    put(16, 4);
    put(kPcm, 2);
    put(2, 2);  // channels
    put(rate, 4);
    put(rate * 6, 4);  // bytes a second
    put(6, 2);         // bytes a frame
    put(24, 2);        // bits a sample
    header += "data";
    put(dataBytes, 4);
    return header;
}

// Each word goes as its low 24 bits, least significant byte first; any higher bits are dropped.
void AppendFrames(std::span<const Word> stereo, std::string& bytes) {
    const std::size_t start = bytes.size();
    bytes.resize(start + 3 * stereo.size());
    char* out = bytes.data() + start;
    for (const Word word : stereo) {
        const auto bits = static_cast<std::uint32_t>(word);
        *out++ = static_cast<char>(bits & 0xFF);
        *out++ = static_cast<char>(bits >> 8 & 0xFF);
        *out++ = static_cast<char>(bits >> 16 & 0xFF);
    }
}

}  // namespace tarvik::audio
