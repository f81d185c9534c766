/*
 * Runs --simulate. It first checks that OUT.wav would replace none of the inputs, builds the bank
 * and picks one program. It then reads IN.wav and brings it to the chip's clock rate in stereo.
 * The input, followed by a tail of silence, goes through an Fv1Chip in blocks, and each block's
 * output frames are appended to a staged file that is committed only after the last block. A stop
 * or a write error returns kExitFailure before the commit, and a bad program choice returns
 * kExitUsage.
 */
#include "simulate_command.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "audio_words.h"
#include "bank_image.h"
#include "bank_inspection.h"
#include "bank_sources.h"
#include "fv1_chip.h"
#include "input_files.h"
#include "message_format.h"
#include "messages.h"
#include "progress_bar.h"
#include "resampling.h"
#include "text.h"
#include "wav_file.h"

namespace tarvik::cli {

namespace {

// Frames simulated between two writes of OUT (and looks at the terminal).
constexpr std::size_t kBlockFrames = 16384;
// Inputs shorter than this many seconds get no progress bar.
constexpr std::size_t kBarSeconds = 10;

// The program --program names, or the one program of the bank that is not
// empty; none or several is a usage error.
std::optional<std::size_t> ChooseProgram(const Options& options, const BankImage& image,
                                         Printer& printer) {
    // A program named by --program is used without looking at the bank, even when that program is
    // empty.
    if (options.program) return *options.program;
    std::vector<std::size_t> programs;
    std::u16string list;
    for (std::size_t program = 0; program < kProgramsPerBank; ++program) {
        if (SummarizeProgram(image.bytes(), program, image.fill()).state ==
            ProgramSummary::State::Empty) {
            continue;
        }
        programs.push_back(program);
        AppendToList(list, Decimal(program), printer.language());
    }
    // Exactly one non-empty program is chosen. If the bank holds only program 2, the result is 2.
    if (programs.size() == 1) return programs.front();
    const Language language = printer.language();
    // With none, the error is UsageNoProgram. With programs 1 and 4, it is UsagePrograms with {2,
    // the list of 1 and 4, kLastSlot}.
    printer.UsageError(programs.empty() ? Say(language, Message::UsageNoProgram, {kLastSlot})
                                        : Say(language, Message::UsagePrograms,
                                              {programs.size(), list, kLastSlot}));
    return std::nullopt;
}

// The whole of IN, or as much as shows that it is no WAV file; says what
// went wrong.
std::optional<std::vector<std::uint8_t>> ReadInput(std::u16string_view path, FileSystem& files,
                                                   Printer& printer) {
    OpenResult<ByteReader> input = files.OpenInput(path);
    if (!input.file) {
        printer.Failure(path, Outcome::InputNotOpened, input.cause);
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    try {
        // Reads in chunks of 1 << 20 bytes. read starts at 1 so the loop is entered. The loop ends
        // when Read returns 0, or as soon as the bytes so far cannot begin a WAV file, so a long
        // input that is not a WAV file is not read to its end.
        for (std::size_t read = 1; read > 0;) {
            const std::size_t start = bytes.size();
            bytes.resize(start + (1 << 20));
            read = input.file->Read(reinterpret_cast<char*>(bytes.data() + start), 1 << 20);
            // The vector grows by a full chunk and then shrinks to what Read returned, so bytes
            // never holds unread space.
            bytes.resize(start + read);
            if (!audio::MayBeginWav(bytes)) break;
        }
    } catch (const FileError& error) {
        printer.Failure(path, Outcome::ReadFailed, error.cause());
        return std::nullopt;
    }
    return bytes;
}

// IN's frames as ADC words at the clock's rate, two a frame; says what went
// wrong. Once IN is read (a pipe it comes from may be stopped as ever), the
// user's interrupts are caught in `interrupts`: a long input's conversion
// shows a bar of its own, and the user may stop it.
std::optional<std::vector<audio::Word>> InputWords(const Options& options,
                                                   const Surroundings& surroundings,
                                                   std::unique_ptr<Interrupts>& interrupts,
                                                   Printer& printer) {
    const Language language = printer.language();
    const std::u16string shown = ShownName(options.simulateInput);
    const std::optional<std::vector<std::uint8_t>> bytes =
        ReadInput(options.simulateInput, surroundings.files, printer);
    if (!bytes) return std::nullopt;
    std::variant<audio::Audio, audio::WavError> read = audio::ReadWav(*bytes);
    if (const auto* error = std::get_if<audio::WavError>(&read)) {
        printer.Problem(shown, WavErrorWords(*error, language));
        return std::nullopt;
    }
    audio::Audio& input = std::get<audio::Audio>(read);
    // From here on, the caller's interrupts is set. RunSimulate reaches its block loop only after
    // this point, and that loop calls it without a check.
    interrupts = surroundings.terminal.CatchInterrupts();
    // Resampling runs only when the rates differ. A 48000 Hz input with the default 32768 Hz clock
    // is converted.
    if (input.rate != options.clock) {
        ProgressBar bar(surroundings, options, Message::ProgressConverted);
        // The bar appears only for inputs of at least kBarSeconds. At 48000 Hz, that means 480000
        // frames or more.
        const bool isLong = input.Frames() >= kBarSeconds * input.rate;
        auto resampled = audio::Resample(input.words, input.channels, input.rate, options.clock,
                                         [&](std::size_t done, std::size_t total) {
                                             if (isLong) bar.Show(done, total);
                                             // Returning false once the user interrupts makes
                                             // Resample give back ResampleStopped.
                                             return !interrupts->Interrupted();
                                         });
        // The bar is cleared before any message, so the message starts on a clean line.
        bar.Clear();
        if (std::holds_alternative<audio::ResampleStopped>(resampled)) {
            printer.Problem(ShownName(options.simulateOutput),
                            Say(language, Message::SimulateStopped));
            return std::nullopt;
        }
        if (const auto* error = std::get_if<audio::ResampleError>(&resampled)) {
            printer.Problem(shown, Say(language, Message::ResampleFailed,
                                       {input.rate, options.clock,
                                        FromUtf8Name(audio::ResampleErrorText(*error))}));
            return std::nullopt;
        }
        if (options.verbosity == Verbosity::Verbose) {
            printer.Out(shown + u": " +
                        Say(language, Message::SimulateResampled, {input.rate, options.clock}));
        }
        // Both words and rate are replaced, so everything after this sees audio at the clock's
        // rate.
        input.words = std::move(std::get<std::vector<audio::Word>>(resampled));
        input.rate = options.clock;
    }
    // Two-channel input is used as it is. Any other channel count goes through audio::Stereo.
    if (input.channels == 2) return std::move(input.words);
    return audio::Stereo(input);
}

// "3.000": seconds to the millisecond.
std::u16string Seconds(std::size_t frames, std::uint32_t clock) {
    // Milliseconds are rounded to the nearest whole one. 98304 frames at 32768 Hz give 3000 ms.
    const auto millis =
        static_cast<std::uint64_t>(std::llround(static_cast<double>(frames) * 1000.0 / clock));
    // Adding 1000 keeps the leading zeros of the fraction. 5 ms gives "1005", then "005", and so
    // "0.005".
    const std::u16string fraction = Decimal(1000 + millis % 1000);
    return Decimal(millis / 1000) + u"." + fraction.substr(1);
}

}  // namespace

int RunSimulate(const Options& options, const Surroundings& surroundings, Printer& printer) {
    const Language language = printer.language();
    const std::u16string output = ShownName(options.simulateOutput);
    InputFiles inputs(surroundings.files);
    inputs.Add(options.simulateInput);
    for (const std::u16string_view file : options.files) inputs.Add(file);
    // OUT is checked against IN and every FILE before anything is read or written.
    if (const auto input = inputs.ReplacedBy(options.simulateOutput)) {
        printer.Problem(output, Say(language, Message::BankOutputIsInput, {ShownName(*input)}));
        return kExitFailure;
    }
    BankImage image(options.fill);
    if (!AddSources(image, options, surroundings, printer)) return kExitFailure;
    if (options.verbosity != Verbosity::Quiet) {
        WarnOfZeroPrograms(image, printer);
        WarnOfMissingEnds(image, printer);
    }
    const std::optional<std::size_t> program = ChooseProgram(options, image, printer);
    // ChooseProgram has already printed the usage error.
    if (!program) return kExitUsage;

    std::unique_ptr<Interrupts> interrupts;
    const std::optional<std::vector<audio::Word>> input =
        InputWords(options, surroundings, interrupts, printer);
    if (!input) return kExitFailure;
    // The words are interleaved left and right, two to a frame.
    const std::size_t inputFrames = input->size() / 2;
    // The tail is rounded to whole frames. 1.5 s at 32768 Hz gives 49152 frames.
    const double tail = std::round(options.tail * options.clock);
    // The tail is compared with the room left under kMaxStereoFrames, so the total written to the
    // header stays within that limit. The message reports the total that was asked for.
    if (tail > static_cast<double>(audio::kMaxStereoFrames - inputFrames)) {
        printer.Problem(
            output, Say(language, Message::SimulateTooLong,
                        {static_cast<std::uint64_t>(tail) + inputFrames, audio::kMaxStereoFrames}));
        return kExitFailure;
    }
    const std::size_t frames = inputFrames + static_cast<std::size_t>(tail);

    OpenResult<StagedFile> staged = surroundings.files.Stage(options.simulateOutput);
    if (!staged.file) {
        printer.Failure(options.simulateOutput, Outcome::OutputNotCreated, staged.cause);
        return kExitFailure;
    }
    const std::span<const std::uint8_t, kProgramBytes> bytes = ProgramOf(image.bytes(), *program);
    simulating::Fv1Chip chip(simulating::Decode(bytes),
                             {simulating::convention::PotStep(options.pots[0]),
                              simulating::convention::PotStep(options.pots[1]),
                              simulating::convention::PotStep(options.pots[2])});
    try {
        ProgressBar bar(surroundings, options, Message::ProgressFrames);
        // The frame count is known before the run, so the header is written first. It travels in
        // written together with the first block's frames.
        std::string written = audio::WavHeader(frames, options.clock);
        // The input's frames, then the tail's silence.
        const std::vector<audio::Word> silence(2 * kBlockFrames, 0);
        std::vector<audio::Word> out(2 * kBlockFrames);
        for (std::size_t done = 0; done < frames;) {
            // A block holds at most kBlockFrames and never crosses from input into tail. With
            // 20000 input frames, the blocks are 16384, then 3616, then the tail's blocks.
            const std::size_t count =
                std::min(kBlockFrames, done < inputFrames ? inputFrames - done : frames - done);
            const std::span<const audio::Word> in =
                done < inputFrames ? std::span(*input).subspan(2 * done, 2 * count)
                                   : std::span(silence).first(2 * count);
            chip.Run(in, std::span(out).first(2 * count));
            audio::AppendFrames(std::span(out).first(2 * count), written);
            // Each block is written and written is cleared, so memory holds one block at a time,
            // not the whole output.
            staged.file->Write(written.data(), written.size());
            written.clear();
            done += count;
            // Interrupts are checked after each block. Returning here skips Commit, so OUT is
            // never committed.
            if (interrupts->Interrupted()) {
                bar.Clear();
                printer.Problem(output, Say(language, Message::SimulateStopped));
                return kExitFailure;
            }
            // The bar is shown only for outputs of at least kBarSeconds. At the default clock,
            // that is 327680 frames.
            if (frames >= kBarSeconds * options.clock) bar.Show(done, frames);
        }
        // With no frames the loop never runs, so the header alone is written here.
        if (frames == 0) staged.file->Write(written.data(), written.size());
        bar.Clear();
        staged.file->Commit();
    } catch (const FileError& error) {
        printer.Failure(options.simulateOutput, Outcome::WriteFailed, error.cause());
        return kExitFailure;
    }
    if (options.verbosity == Verbosity::Verbose) {
        printer.Out(output + u": " +
                    Say(language, Message::SimulateSummary,
                        {*program, InstructionCount(bytes), options.clock, frames,
                         Seconds(frames, options.clock)}));
    }
    return kExitSuccess;
}

}  // namespace tarvik::cli
