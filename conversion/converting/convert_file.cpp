/*
 * Converts one input file into a header written beside it. The input's extension chooses HEX or
 * header mode. OpenInput opens the input and starts a LineReader over it. The output path is then
 * checked against the input's file identity before the output is created. Each line, or each piece
 * of a long line, goes to the mode's converter, which writes through an OutputSink. Every failure
 * comes back as a ConversionResult holding an outcome and a cause.
 */
#include "convert_file.h"

#include <memory>

#include "header_rewriter.h"
#include "hex_record_converter.h"
#include "input_files.h"
#include "path_parts.h"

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
    if (!input.file) return {Outcome::InputNotOpened, std::move(input.cause)};
    id = input.file->Id();
    reader = std::make_unique<LineReader>(std::move(input.file), mode, context.chunkSize);
    if (context.observer) reader->Watch();
    // Long header lines reach the converter in pieces of kHeaderPiece characters, through OnPiece
    // in ConvertFile.
    if (mode == ConversionMode::Header) reader->SplitLongLines(LineReader::kHeaderPiece);
    try {
        // A false Start means the text cannot be read in this mode, and it is reported as
        // big-endian text.
        if (reader->Start()) return {};
        reader.reset();
        return {Outcome::InputNotOpened, Cause::Of(Cause::Code::BigEndianText)};
    } catch (const FileError& error) {
        reader.reset();
        return {Outcome::InputNotOpened, error.cause()};
    }
}

}  // namespace

std::u16string OutputPath(std::u16string_view input, PathStyle style) {
    const PathParts parts = SplitPath(input, style);
    // For an input whose extension selects Hex mode, dir/a.hex becomes dir/a.h. Any other input
    // gets _c.h, so dir/a.h becomes dir/a_c.h and never names its own input.
    return parts.drive + parts.directory + parts.name +
           (ModeForExtension(parts.extension) == ConversionMode::Hex ? u".h" : u"_c.h");
}

ConversionResult ConvertFile(std::u16string_view path, const ConversionContext& context) {
    const ConversionMode mode = ModeForExtension(SplitPath(path).extension);
    const std::u16string outputPath = OutputPath(path);

    std::unique_ptr<LineReader> reader;
    FileId inputId;
    if (ConversionResult opened = OpenInput(path, mode, context, reader, inputId);
        !opened.converted()) {
        return opened;
    }
    // Nothing of the input may change: a link or another name that reaches it
    // is refused before the output is created.
    InputFiles input(context.files);
    input.Add(path, inputId);
    // Compares the output path with the input's identity, so a link or another name for the input
    // is caught even when the paths differ.
    if (input.ReplacedBy(outputPath)) {
        return {Outcome::OutputNotCreated, Cause::Of(Cause::Code::OutputIsInput)};
    }
    OpenResult<ByteWriter> output = context.files.CreateOutput(outputPath);
    if (!output.file) return {Outcome::OutputNotCreated, std::move(output.cause)};

    ConversionObserver* const observer = context.observer;
    if (observer) observer->OnStart({path, outputPath, mode, reader->facts()});
    const std::unique_ptr<CLineConverter> converter = MakeConverter(mode, observer);
    OutputSink sink(*output.file, context.encoder, context.writes, observer);
    try {
        std::u16string_view line;
        while (reader->ReadLine(line)) {
            // A complete line goes to OnLine; a cut piece of a longer line goes to OnPiece.
            if (reader->LastEndsLine()) {
                converter->OnLine(line, sink);
            } else {
                converter->OnPiece(line, sink);
            }
        }
        // The converter writes its last text before the observer hears OnEnd, and the sink is
        // closed only after both.
        converter->OnEnd(sink);
        if (observer) observer->OnEnd(reader->facts());
        sink.Close();
    } catch (const FileError& error) {
        // Only a read failure keeps what the sink has gathered; any other file error returns
        // without it.
        if (error.outcome() == Outcome::ReadFailed) sink.KeepGathered();
        return {error.outcome(), error.cause()};
    }
    return {};
}

}  // namespace tarvik
