/*
 * Turns a WavError from the WAV reader into one sentence in the caller's language. Each problem
 * kind has a two-language Wording, and WavErrorWords switches on the problem. It either returns
 * that wording as it stands or fills its placeholders through FillIn. The Encoding, Bits and
 * Channels cases add the shared advice kTaken as their second argument, and EncodingName turns a
 * format tag into a familiar name or a hexadecimal number.
 */
#include "audio_words.h"

#include "message_format.h"

namespace tarvik {

namespace {

// The advice that fills {1} in the Encoding, Bits and Channels wordings, so all three
// unsupported-format messages end by naming what can be read.
constexpr Wording kTaken{
    u"use PCM of 16, 24 or 32 bits or 32-bit float, in 1 or 2 channels",
    u"16、24、32ビットのPCMか32ビット浮動小数点、1か2チャンネルにしてください"};

constexpr Wording kNotWav{u"not a WAV file (it does not begin RIFF...WAVE)",
                          u"WAVファイルではありません（RIFF...WAVEで始まっていません）"};
constexpr Wording kTruncated{
    u"the WAV file is cut short: a chunk runs past its end",
    u"WAVファイルが途中で切れています: チャンクがファイルの終わりを越えています"};
constexpr Wording kNoFormat{u"the WAV file has no format chunk (\"fmt \")",
                            u"WAVファイルにフォーマットチャンク（\"fmt \"）がありません"};
constexpr Wording kNoData{u"the WAV file has no data chunk",
                          u"WAVファイルにdataチャンクがありません"};
constexpr Wording kEncoding{u"{0} samples are not supported; {1}",
                            u"{0}のサンプルには対応していません。{1}"};
constexpr Wording kBits{u"{0}-bit samples are not supported; {1}",
                        u"{0}ビットのサンプルには対応していません。{1}"};
constexpr Wording kChannels{u"{0|channel|channels} are not supported; {1}",
                            u"{0}チャンネルには対応していません。{1}"};
constexpr Wording kRate{u"the WAV file gives a sample rate of 0",
                        u"WAVファイルのサンプリングレートが0です"};
constexpr Wording kLayout{
    u"the WAV file's frame size does not match its channels and sample size",
    u"WAVファイルのフレームの大きさがチャンネル数とサンプルの大きさに合いません"};

constexpr Wording kFormatTag{u"format {0}", u"フォーマット{0}"};

// The encodings people meet, by format tag.
std::u16string EncodingName(std::uint32_t tag, Language language) {
    // Tags 2 and 0x11 both give "ADPCM". Tags 6, 7 and 0x55 give fixed names in either language.
    // Any other tag becomes kFormatTag filled with Hex(tag, 4), so tag 3 reads as "format "
    // followed by the tag in four hexadecimal digits.
    switch (tag) {
        case 6:
            return u"A-law";
        case 7:
            return u"\u00B5-law";
        case 2:
        case 0x11:
            return u"ADPCM";
        case 0x55:
            return u"MP3";
        default:
            return FillIn(kFormatTag, language, {Hex(tag, 4)});
    }
}

}  // namespace

std::u16string WavErrorWords(const audio::WavError& error, Language language) {
    using audio::WavProblem;
    // Looked up once before the switch, although only the three cases that fill {1} use it.
    const std::u16string_view taken = kTaken.In(language);
    switch (error.problem) {
        case WavProblem::NotWav:
            return std::u16string(kNotWav.In(language));
        case WavProblem::Truncated:
            return std::u16string(kTruncated.In(language));
        case WavProblem::NoFormat:
            return std::u16string(kNoFormat.In(language));
        case WavProblem::NoData:
            return std::u16string(kNoData.In(language));
        case WavProblem::Encoding:
            // In this case error.value carries the format tag. In the Bits and Channels cases the
            // same field holds the bit count and the channel count.
            return FillIn(kEncoding, language, {EncodingName(error.value, language), taken});
        case WavProblem::Bits:
            return FillIn(kBits, language, {error.value, taken});
        case WavProblem::Channels:
            return FillIn(kChannels, language, {error.value, taken});
        case WavProblem::Rate:
            return std::u16string(kRate.In(language));
        case WavProblem::Layout:
            return std::u16string(kLayout.In(language));
    }
    // Reached only when problem holds a value outside the enumerators listed above; the caller
    // then gets an empty string.
    return {};
}

}  // namespace tarvik
