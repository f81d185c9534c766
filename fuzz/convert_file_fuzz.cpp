// The whole conversion job on a real file in a temporary folder, with the
// native file system. Properties: no crash; the output equals the converter's
// texts over the decoded lines, encoded; nothing but the output appears in the
// folder; the input is unchanged; a failure is reported only for an input that
// cannot be read in its mode; writing each text or gathering them gives the
// same bytes.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>

#include "convert_file.h"
#include "fuzz_support.h"
#include "header_rewriter.h"
#include "hex_record_converter.h"
#include "narrow_encoder_posix.h"
#include "text_recorder.h"

namespace {

using namespace tarvik;
using fuzz::Check;
namespace fs = std::filesystem;

// One folder for the whole process, removed when it ends.
class Folder {
public:
    // mkdtemp fills in the XXXXXX in place, so it needs the string's own writable buffer. path_ is
    // set from the name it made.
    Folder() {
        std::string name = (fs::temp_directory_path() / "tarvik-fuzz-XXXXXX").string();
        Check(::mkdtemp(name.data()) != nullptr, "a temporary folder can be made");
        path_ = name;
    }
    // The error_code overload keeps removal failures from throwing out of a destructor at process
    // exit.
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }
    // Only the top level's file names, so the checks see exactly which files sit beside the input.
    std::set<std::string> Listing() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(path_))
            names.insert(entry.path().filename());
        return names;
    }
    // The folder is static and shared by every run, so each input starts from an empty folder.
    void Clear() const {
        for (const auto& entry : fs::directory_iterator(path_)) fs::remove_all(entry.path());
    }

private:
    fs::path path_;
};

std::string Read(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// The reference output comes from a fresh converter for the mode, fed the decoded lines and then
// its end. Each text is encoded in order and joined, which matches both write modes.
std::string Expected(const fuzz::Reading& reading, ConversionMode mode, NarrowEncoder& encoder) {
    std::unique_ptr<CLineConverter> converter;
    if (mode == ConversionMode::Hex) {
        converter = std::make_unique<CHexRecordConverter>();
    } else {
        converter = std::make_unique<CHeaderRewriter>();
    }
    test::TextRecorder texts;
    for (const std::u16string& line : reading.lines) converter->OnLine(line, texts);
    converter->OnEnd(texts);
    std::string out;
    for (const std::u16string& text : texts.texts) encoder.Append(text, out);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Function statics are made once and kept across all fuzz inputs.
    static const Folder folder;
    static const std::unique_ptr<NarrowEncoder> utf8 = MakeCharsetEncoder("UTF-8");
    static const std::unique_ptr<NarrowEncoder> cp932 = MakeCharsetEncoder("CP932");

    FuzzedDataProvider provider(data, size);
    // Names and outputs pair by index: "in" gives "in_c.h" and "IN.HEX" gives "IN.h". For index 2
    // the input and output are the same path.
    static constexpr const char* kNames[] = {"in.hex", "IN.HEX", "in.h", "in", "in.hex.txt"};
    static constexpr const char* kOutputs[] = {"in.h", "IN.h", "in_c.h", "in_c.h", "in.hex_c.h"};
    const std::size_t which = provider.ConsumeIntegralInRange<std::size_t>(0, 4);
    NarrowEncoder& encoder = provider.ConsumeBool() ? *utf8 : *cp932;
    const std::size_t chunk = provider.ConsumeIntegralInRange<std::size_t>(1, 300);
    const bool outputExists = provider.ConsumeBool();
    const bool buffered = provider.ConsumeBool();
    // Sometimes the bytes many times over, so that arrays fill up.
    const std::size_t repeat = provider.ConsumeIntegralInRange<int>(0, 7) == 0 ? 140 : 1;
    // A whole piece is appended until the total reaches piece size times repeat. A 10-byte piece
    // with repeat 140 gives 1,400 bytes. An empty piece stops at once.
    std::string bytes;
    for (const std::string piece = provider.ConsumeRemainingBytesAsString();
         bytes.size() < piece.size() * repeat;) {
        bytes += piece;
    }

    folder.Clear();
    const fs::path input = folder.path() / kNames[which];
    const fs::path output = folder.path() / kOutputs[which];
    std::ofstream(input, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // When the output path is the input itself, the input must not be overwritten with the
    // old-output text.
    if (outputExists && input != output) std::ofstream(output, std::ios::binary) << "old output";

    ConversionContext context{NativeFileSystem(), encoder};
    context.writes = buffered ? WriteMode::Buffered : WriteMode::EachText;
    context.chunkSize = chunk;
    const ConversionResult result = ConvertFile(input.u16string(), context);

    // The first two names are read as HEX and the rest as headers, and this must agree with the
    // file name the converter judges by.
    const ConversionMode mode = which < 2 ? ConversionMode::Hex : ConversionMode::Header;
    const fuzz::Reading reading = fuzz::ReadLines(bytes, mode);
    Check(Read(input) == bytes, "the input is unchanged");
    // started is false when the bytes cannot be read in this mode, and the converter must then
    // fail before touching any file.
    if (!reading.started) {
        Check(result.outcome == Outcome::InputNotOpened, "an unreadable input is reported");
        // When no old output was written, only the input may be present.
        const std::set<std::string> expected =
            outputExists ? std::set<std::string>{kNames[which], kOutputs[which]}
                         : std::set<std::string>{kNames[which]};
        Check(folder.Listing() == expected, "nothing is created for an unreadable input");
        if (outputExists) Check(Read(output) == "old output", "the old output is unchanged");
        return 0;
    }
    Check(result.converted(), "a readable input converts");
    Check(folder.Listing() == std::set<std::string>{kNames[which], kOutputs[which]},
          "only the output is added");
    Check(Read(output) == Expected(reading, mode, encoder), "the output is the converted lines");
    return 0;
}
