// The conversion job: one input file, named by its path, becomes one output
// file beside it.
#pragma once

#include <string>
#include <string_view>

#include "conversion_observer.h"
#include "failure.h"
#include "file_io.h"
#include "line_reader.h"
#include "narrow_encoder.h"
#include "output_sink.h"
#include "path_parts.h"

namespace tarvik {

// What the job needs from its surroundings.
struct ConversionContext {
    FileSystem& files;
    NarrowEncoder& encoder;
    WriteMode writes = WriteMode::EachText;
    ConversionObserver* observer = nullptr;
    std::size_t chunkSize = LineReader::kDefaultChunkSize;
};

struct ConversionResult {
    Outcome outcome = Outcome::Converted;
    Cause cause;  // why it failed

    bool converted() const { return outcome == Outcome::Converted; }
};

// The output the job writes for an input, beside it: NAME.h for NAME.hex (any
// letter case), NAME_c.h for any other NAME.EXT.
std::u16string OutputPath(std::u16string_view input, PathStyle style = NativePathStyle());

// Converts one file and says how it went; both files are closed when it
// returns. An input that cannot be opened leaves nothing created; after a read
// or write error in the middle of the file the output keeps what was written
// before it. Whether to go on with other files is the caller's choice.
ConversionResult ConvertFile(std::u16string_view path, const ConversionContext& context);

}  // namespace tarvik
