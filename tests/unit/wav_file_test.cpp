// WAV files read into ADC words and written from DAC words: every format
// the reader takes, what it refuses, and the writer's bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "wav_file.h"

// MinGW's GCC 12 takes the files built below for writes past an empty
// vector's end (-Wstringop-overflow), which they are not.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif

namespace tarvik::audio {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Little-endian: the low byte first, count bytes in all; bits above 8 * count are dropped.
void Put(Bytes& bytes, std::uint32_t value, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
// The characters only, with no length and no terminator, as chunk IDs are written.
void Put(Bytes& bytes, std::string_view text) {
    bytes.insert(bytes.end(), text.begin(), text.end());
}

// Defaults to 24-bit stereo PCM (tag 1) at 32768 Hz; extensible moves the tag into the sub-format
// and writes 0xFFFE as the tag.
struct Shape {
    std::uint16_t tag = 1;
    unsigned channels = 2;
    unsigned bits = 24;
    std::uint32_t rate = 32768;
    bool extensible = false;
};

// A file of the shape around the sample bytes, with a chunk of another kind
// (odd-sized, so padded) before "fmt ".
Bytes File(const Shape& shape, const Bytes& samples) {
    // Byte rate and block align follow from the shape: 24-bit stereo at 32768 Hz gives 196608 and
    // 6.
    Bytes format;
    Put(format, shape.extensible ? 0xFFFE : shape.tag, 2);
    Put(format, shape.channels, 2);
    Put(format, shape.rate, 4);
    Put(format, shape.rate * shape.channels * shape.bits / 8, 4);
    Put(format, shape.channels * shape.bits / 8, 2);
    Put(format, shape.bits, 2);
    // 22 more bytes: the valid bits, a channel mask of 3, then the sub-format, which is the tag in
    // two bytes followed by the fourteen fixed bytes below.
    if (shape.extensible) {
        Put(format, 22, 2);
        Put(format, shape.bits, 2);
        Put(format, 3, 4);
        Put(format, shape.tag, 2);
        for (const int byte :
             {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}) {
            format.push_back(static_cast<std::uint8_t>(byte));
        }
    }
    Bytes body;
    Put(body, "WAVE");
    // A LIST chunk whose size says 3 but which takes 4 bytes with its padding, so a reader must
    // both skip unknown chunks and round odd sizes up.
    Put(body, "LIST");
    Put(body, 3, 4);
    Put(body, "abc");
    body.push_back(0);
    Put(body, "fmt ");
    Put(body, static_cast<std::uint32_t>(format.size()), 4);
    body.insert(body.end(), format.begin(), format.end());
    Put(body, "data");
    Put(body, static_cast<std::uint32_t>(samples.size()), 4);
    body.insert(body.end(), samples.begin(), samples.end());
    Bytes file;
    // The RIFF size counts everything after it, "WAVE" included.
    Put(file, "RIFF");
    Put(file, static_cast<std::uint32_t>(body.size()), 4);
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// Each value in width bytes, low first, so 0xFFFFFF at width 3 is the 24-bit -1.
Bytes Samples(std::initializer_list<std::uint32_t> values, std::size_t width) {
    Bytes bytes;
    for (const std::uint32_t value : values) Put(bytes, value, width);
    return bytes;
}

// The float's IEEE bit pattern, copied out with memcpy so it can be written as an integer.
std::uint32_t FloatBits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

TEST(WavFile, EveryFormatGivesTheAdcWords) {
    struct Case {
        std::string_view what;
        Shape shape;
        Bytes samples;
        std::vector<Word> words;
    };
    // Floats scale by 2^23 and round half away from zero: 0.3 / 2^23 gives 0, ±0.5 / 2^23 give ±1;
    // 2.0 clamps to 0x7FFFFF, -1.5 and -2.0 to -0x800000, and the NaN 0x7FC00000 gives 0. 32-bit
    // PCM shifts arithmetically, so 0xFFFFFFFF gives -1 and 0x1FF gives 1.
    const std::vector<Case> cases{
        {"24-bit as they are",
         {},
         Samples({0x7FFFFF, 0x800000, 0x000001, 0xFFFFFF}, 3),
         {0x7FFFFF, -0x800000, 1, -1}},
        {"16-bit shifted left by 8",
         {.bits = 16},
         Samples({0x7FFF, 0x8000}, 2),
         {0x7FFF00, -0x800000}},
        {"32-bit shifted right by 8, toward -infinity",
         {.bits = 32},
         Samples({0x7FFFFFFF, 0xFFFFFFFF, 0x000001FF, 0x80000000}, 4),
         {0x7FFFFF, -1, 1, -0x800000}},
        {"floats rounded and clamped",
         {.tag = 3, .bits = 32},
         Samples({FloatBits(0.5f), FloatBits(-1.5f), FloatBits(2.0f), FloatBits(0.3f / 8388608.0f),
                  FloatBits(0.5f / 8388608.0f), FloatBits(-0.5f / 8388608.0f), 0x7FC00000u,
                  FloatBits(-2.0f)},
                 4),
         {0x400000, -0x800000, 0x7FFFFF, 0, 1, -1, 0, -0x800000}},
        {"extensible PCM",
         {.extensible = true},
         Samples({0x123456, 0xFEDCBA}, 3),
         {0x123456, static_cast<Word>(0xFFFEDCBA)}},
        {"extensible float",
         {.tag = 3, .bits = 32, .extensible = true},
         Samples({FloatBits(-0.25f), FloatBits(1.0f)}, 4),
         {-0x200000, 0x7FFFFF}},
        {"mono", {.channels = 1, .rate = 44100}, Samples({0x000010, 0x000020}, 3), {0x10, 0x20}},
    };
    // The reader must give Audio, not WavError, with the words, channel count and rate of the
    // shape.
    for (const Case& c : cases) {
        const auto read = ReadWav(File(c.shape, c.samples));
        ASSERT_TRUE(std::holds_alternative<Audio>(read)) << c.what;
        const Audio& audio = std::get<Audio>(read);
        EXPECT_EQ(audio.words, c.words) << c.what;
        EXPECT_EQ(audio.channels, c.shape.channels) << c.what;
        EXPECT_EQ(audio.rate, c.shape.rate) << c.what;
    }
    const Audio mono = std::get<Audio>(ReadWav(File({.channels = 1}, Samples({1, 2}, 3))));
    // Stereo repeats each mono word into both channels: {1, 2} becomes {1, 1, 2, 2}.
    EXPECT_EQ(Stereo(mono), (std::vector<Word>{1, 1, 2, 2}));
    // Written into a pipe (ffmpeg's "-f wav -"), a file cannot say its
    // length: its sizes are 0xFFFFFFFF, and the samples run to its end.
    Bytes streamed = File({}, Samples({1, 2, 3, 4}, 3));
    // Offset 4 is the RIFF size; the data size sits 4 bytes before the 12 sample bytes at the end.
    for (const std::size_t at : {std::size_t{4}, streamed.size() - 12 - 4}) {
        for (std::size_t i = 0; i < 4; ++i) streamed[at + i] = 0xFF;
    }
    const auto read = ReadWav(streamed);
    ASSERT_TRUE(std::holds_alternative<Audio>(read));
    EXPECT_EQ(std::get<Audio>(read).words, (std::vector<Word>{1, 2, 3, 4}));
    // Dropping one byte leaves 11 sample bytes, not whole 6-byte frames, so a length-less file
    // must still end on a frame.
    streamed.pop_back();
    EXPECT_EQ(std::get<WavError>(ReadWav(streamed)), WavError{WavProblem::Truncated});
}

TEST(WavFile, WhatIsNotReadSaysWhy) {
    const Bytes good = File({}, Samples({1, 2}, 3));
    Bytes cut(good.begin(), good.end() - 1);
    Bytes wrongMagic = good;
    // Byte 8 is the first of "WAVE", the RIFF form type.
    wrongMagic[8] = 'X';
    Bytes noData = File({}, {});
    // A File with no samples ends in the 8-byte data header; cutting it leaves no data chunk.
    noData.resize(noData.size() - 8);  // the data chunk's header too
    struct Case {
        std::string_view what;
        Bytes file;
        WavError error;
    };
    // A 6-byte file beginning "RIFF" is Truncated, not NotWav; 3 sample bytes are half of a 6-byte
    // stereo frame; extensible A-law reports its sub-format tag 6; the Bits, Encoding and Channels
    // errors carry the number they refused.
    const std::vector<Case> cases{
        {"empty", {}, {WavProblem::NotWav}},
        {"text",
         Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'},
         {WavProblem::NotWav}},
        {"RIFF of another kind", wrongMagic, {WavProblem::NotWav}},
        {"the header cut", Bytes{'R', 'I', 'F', 'F', 0, 0}, {WavProblem::Truncated}},
        {"the samples cut", cut, {WavProblem::Truncated}},
        {"half a frame", File({}, Samples({1}, 3)), {WavProblem::Truncated}},
        {"no data chunk", noData, {WavProblem::NoData}},
        {"8-bit", File({.bits = 8}, {1, 2}), {WavProblem::Bits, 8}},
        {"64-bit float", File({.tag = 3, .bits = 64}, Bytes(16)), {WavProblem::Bits, 64}},
        {"A-law", File({.tag = 6, .bits = 8}, {1, 2}), {WavProblem::Encoding, 6}},
        {"extensible A-law",
         File({.tag = 6, .bits = 8, .extensible = true}, {1, 2}),
         {WavProblem::Encoding, 6}},
        {"three channels", File({.channels = 3}, Bytes(9)), {WavProblem::Channels, 3}},
        {"no channel", File({.channels = 0}, {}), {WavProblem::Channels, 0}},
        {"no rate", File({.rate = 0}, Bytes(6)), {WavProblem::Rate}},
    };
    for (const Case& c : cases) {
        const auto read = ReadWav(c.file);
        ASSERT_TRUE(std::holds_alternative<WavError>(read)) << c.what;
        EXPECT_EQ(std::get<WavError>(read), c.error) << c.what;
    }
}

TEST(WavFile, WrittenFilesReadBackAsTheirWords) {
    const std::vector<Word> stereo{0x7FFFFF, -0x800000, 1, -1};
    // The first argument is the frame count: 2 frames of the 4 words below, so 12 data bytes and
    // 56 in all.
    std::string bytes = WavHeader(2, 32768);
    AppendFrames(stereo, bytes);
    // RIFF, 36 + data, WAVE, a 16-byte PCM fmt chunk: 2 channels, 32768 Hz,
    // 196608 bytes a second, 6 a frame, 24 bits; the data chunk.
    const std::string_view expected(
        "RIFF\x30\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x02\x00\x00\x80\x00\x00"
        "\x00\x00\x03\x00\x06\x00\x18\x00"
        "data\x0C\x00\x00\x00\xFF\xFF\x7F\x00\x00\x80\x01\x00\x00\xFF\xFF\xFF",
        56);
    EXPECT_EQ(bytes, expected);
    // The written bytes go back through ReadWav to the same four words, so writer and reader agree
    // on 24-bit two's complement, low byte first.
    const auto read = ReadWav(Bytes(bytes.begin(), bytes.end()));
    ASSERT_TRUE(std::holds_alternative<Audio>(read));
    EXPECT_EQ(std::get<Audio>(read).words, stereo);
}

}  // namespace
}  // namespace tarvik::audio
