// The conversion job: one input file, named by its path, becomes one output
// file beside it.
#pragma once

#include <string>
#include <string_view>

#include "failure.h"
#include "file_io.h"
#include "line_reader.h"
#include "narrow_encoder.h"
#include "path_split.h"

namespace tarvik {

// Watches a conversion from beside it, for diagnostics; it changes nothing.
class ConversionObserver {
public:
    virtual ~ConversionObserver() = default;
    // Both files are open; the input is read with this encoding.
    virtual void OnStart(std::u16string_view inputPath, std::u16string_view outputPath,
                         ConversionMode mode, const LineReader& reader) = 0;
    // A line, as the converter is given it.
    virtual void OnLine(std::u16string_view line) = 0;
    // Bytes written to the output, one call for every write.
    virtual void OnWrite(std::string_view bytes) = 0;
    // The output was closed after the last write.
    virtual void OnFinish() = 0;
};

// What the job needs from its surroundings.
struct ConversionContext {
    FileSystem& files;
    NarrowEncoder& encoder;
    FailureReporter& reporter;
    ConversionObserver* observer = nullptr;
    PathStyle pathStyle = kNativePathStyle;
    std::size_t chunkSize = LineReader::kDefaultChunkSize;
};

// Converts one file. A failure to open the input or to create the output goes
// to the reporter, and the job returns. A read or write error after both files
// are open leaves as FileError, after both files are closed; the output keeps
// what was written before it.
void ConvertFile(std::u16string_view path, const ConversionContext& context);

}  // namespace tarvik
