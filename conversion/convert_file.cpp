/*
 * Converts one input file. The extension chooses the mode and the output path, a LineReader splits
 * the input into lines, a converter for that mode turns each line into texts, and TextWriter
 * encodes and writes them. The observer, when there is one, sees the start, each line, each write
 * and the finish, in that order. Failures to open the input or create the output go to the
 * reporter, and the job returns.
 */
#include "convert_file.h"

#include <memory>

#include "header_rewriter.h"
#include "hex_record_converter.h"

namespace tarvik {

namespace {

std::unique_ptr<CLineConverter> MakeConverter(ConversionMode mode) {
    // Any mode other than Hex gets the header rewriter.
    if (mode == ConversionMode::Hex) return std::make_unique<CHexRecordConverter>();
    return std::make_unique<CHeaderRewriter>();
}

// Writes each text as it comes, as its own write.
class TextWriter {
public:
    TextWriter(ByteWriter& output, NarrowEncoder& encoder, ConversionObserver* observer)
        : output_(output), encoder_(encoder), observer_(observer) {}

    void Write(const OutputTexts& texts) {
        for (const std::u16string& text : texts) {
            // Empty texts and texts that encode to no bytes make no write, so the observer hears
            // only of writes that took place.
            if (text.empty()) continue;
            encoder_.Encode(text, bytes_);
            if (bytes_.empty()) continue;
            output_.Write(bytes_.data(), bytes_.size());
            if (observer_) observer_->OnWrite(bytes_);
        }
    }

private:
    ByteWriter& output_;
    NarrowEncoder& encoder_;
    ConversionObserver* observer_;
    std::string bytes_;
};

}  // namespace

void ConvertFile(std::u16string_view path, const ConversionContext& context) {
    const PathParts parts = SplitPath(path, context.pathStyle);
    const ConversionMode mode = ModeForExtension(parts.extension);
    const std::u16string outputPath = OutputPath(parts, mode);

    OpenResult<ByteReader> input = context.files.OpenInput(path);
    std::unique_ptr<LineReader> reader;
    if (input.file) {
        reader = std::make_unique<LineReader>(*input.file, mode, context.chunkSize);
        try {
            // A failed Start and a FileError both become a reason, so each goes through the same
            // report as an input that could not be opened.
            if (!reader->Start()) input.reason = u"UTF-16 big-endian text is not supported";
        } catch (const FileError& error) {
            input.reason = error.reason();
        }
        // A non-empty reason marks a failed start; dropping the file makes the check below report
        // it.
        if (!input.reason.empty()) input.file.reset();
    }
    if (!input.file) {
        context.reporter.ReportFailure(Failure::OpenInput, path, input.reason);
        return;
    }

    OpenResult<ByteWriter> output = context.files.CreateOutput(outputPath, input.file->Id());
    if (!output.file) {
        // The reader is released before the input file because it was built on that file.
        reader.reset();
        input.file.reset();  // the input is closed before the user hears of it
        context.reporter.ReportFailure(Failure::CreateOutput, path, output.reason);
        return;
    }

    if (context.observer) context.observer->OnStart(path, outputPath, mode, *reader);
    const std::unique_ptr<CLineConverter> converter = MakeConverter(mode);
    TextWriter writer(*output.file, context.encoder, context.observer);
    std::u16string_view line;
    while (reader->ReadLine(line)) {
        if (context.observer) context.observer->OnLine(line);
        writer.Write(converter->OnLine(line));
    }
    // The texts OnEnd returns are written after every line's, before the output is closed.
    writer.Write(converter->OnEnd());
    output.file->Close();
    if (context.observer) context.observer->OnFinish();
}

}  // namespace tarvik
