#include "convert_file.h"

#include <memory>

#include "header_rewriter.h"
#include "hex_record_converter.h"

namespace tarvik {

namespace {

std::unique_ptr<CLineConverter> MakeConverter(ConversionMode mode, ConversionObserver* observer) {
    if (mode == ConversionMode::Hex) return std::make_unique<CHexRecordConverter>(observer);
    return std::make_unique<CHeaderRewriter>(observer);
}

// Opens the input and reads its start; nothing when it cannot be read in its
// mode.
ConversionResult OpenInput(std::u16string_view path, ConversionMode mode,
                           const ConversionContext& context, std::unique_ptr<LineReader>& reader,
                           FileId& id) {
    OpenResult<ByteReader> input = context.files.OpenInput(path);
    if (!input.file) return {Outcome::InputNotOpened, std::move(input.reason)};
    id = input.file->Id();
    reader = std::make_unique<LineReader>(std::move(input.file), mode, context.chunkSize);
    if (context.observer) reader->Watch();
    try {
        if (reader->Start()) return {};
        reader.reset();
        return {Outcome::InputNotOpened, u"UTF-16 big-endian text is not supported"};
    } catch (const FileError& error) {
        reader.reset();
        return {Outcome::InputNotOpened, error.reason()};
    }
}

}  // namespace

ConversionResult ConvertFile(std::u16string_view path, const ConversionContext& context) {
    const PathParts parts = SplitPath(path);
    const ConversionMode mode = ModeForExtension(parts.extension);
    const std::u16string outputPath = OutputPath(parts, mode);

    std::unique_ptr<LineReader> reader;
    FileId inputId;
    if (ConversionResult opened = OpenInput(path, mode, context, reader, inputId);
        !opened.converted()) {
        return opened;
    }
    OpenResult<ByteWriter> output = context.files.CreateOutput(outputPath, inputId);
    if (!output.file) return {Outcome::OutputNotCreated, std::move(output.reason)};

    ConversionObserver* const observer = context.observer;
    if (observer) observer->OnStart({path, outputPath, mode, reader->facts()});
    const std::unique_ptr<CLineConverter> converter = MakeConverter(mode, observer);
    OutputSink sink(*output.file, context.encoder, context.writes, observer);
    try {
        std::u16string_view line;
        while (reader->ReadLine(line)) converter->OnLine(line, sink);
        converter->OnEnd(sink);
        if (observer) observer->OnEnd(reader->facts());
        sink.Close();
    } catch (const FileError& error) {
        if (error.outcome() == Outcome::ReadFailed) sink.KeepGathered();
        return {error.outcome(), error.reason()};
    }
    return {};
}

}  // namespace tarvik
