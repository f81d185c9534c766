// Bank mode on sources served from memory: Intel HEX, raw images and C
// headers, with and without a slot and a program taken. Properties: no crash;
// the same sources give the same result every time; a source with a problem
// leaves the image as it was and names itself; every byte no source gave
// holds the fill word; sources that all go in give the same image in any
// order.
#include <fuzzer/FuzzedDataProvider.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bank_image.h"
#include "fuzz_support.h"

namespace {

using namespace tarvik;
using fuzz::Check;

// Files held in memory, found by their path.
class MemoryFiles final : public FileSystem {
public:
    void Add(const std::u16string& path, std::string bytes) { files_[path] = std::move(bytes); }

    OpenResult<ByteReader> OpenInput(std::u16string_view path) override {
        const auto found = files_.find(std::u16string(path));
        if (found == files_.end()) return {nullptr, Cause::OfSystem(2)};
        return {std::make_unique<fuzz::MemoryReader>(found->second, std::vector<std::size_t>{}),
                {}};
    }
    OpenResult<ByteWriter> CreateOutput(std::u16string_view) override {
        return {nullptr, Cause::OfSystem(30)};
    }
    FileId Identify(std::u16string_view) override { return {}; }
    FileKind KindOf(std::u16string_view path) override {
        return files_.contains(std::u16string(path)) ? FileKind::Plain : FileKind::None;
    }
    OpenResult<StagedFile> Stage(std::u16string_view) override {
        return {nullptr, Cause::OfSystem(30)};
    }

private:
    std::map<std::u16string, std::string> files_;
};

struct BuildResult {
    std::optional<BankError> error;
    std::size_t added = 0;  // sources that went in before the error
    BankBytes bytes{};
    bool operator==(const BuildResult&) const = default;
};

BuildResult Build(const std::vector<BankSource>& sources, std::array<std::uint8_t, 4> fill,
                  FileSystem& files) {
    BankImage image(fill);
    BuildResult outcome;
    for (const BankSource& source : sources) {
        const BankBytes before = image.bytes();
        outcome.error = image.Add(source, files);
        if (outcome.error) {
            Check(image.bytes() == before, "a source with a problem changes nothing");
            Check(PlaceOf(*outcome.error).file == source.path, "the error names its source");
            break;
        }
        ++outcome.added;
    }
    outcome.bytes = image.bytes();
    if (!outcome.error) {
        for (std::size_t program = 0; program < kProgramsPerBank; ++program) {
            const bool given = !image.SourcesOf(program).empty();
            Check(given == (image.FilledBytesOf(program) < kProgramBytes),
                  "a program has sources exactly when some of its bytes were given");
            if (!given) {
                for (std::size_t i = 0; i < kProgramBytes; ++i) {
                    Check(image.bytes()[program * kProgramBytes + i] == fill[i % 4],
                          "a program no source gave holds the fill word");
                }
            }
        }
    }
    return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    std::array<std::uint8_t, 4> fill{};
    for (std::uint8_t& byte : fill) byte = provider.ConsumeIntegral<std::uint8_t>();
    MemoryFiles files;
    std::vector<BankSource> sources;
    const std::size_t count = provider.ConsumeIntegralInRange<std::size_t>(1, 4);
    for (std::size_t i = 0; i < count; ++i) {
        constexpr std::u16string_view kExtensions[] = {u".hex", u".bin", u".h"};
        const std::u16string_view extension = kExtensions[provider.ConsumeIntegralInRange(0, 2)];
        std::optional<unsigned> slot, from;
        if (provider.ConsumeBool()) slot = provider.ConsumeIntegralInRange<unsigned>(0, 7);
        if (provider.ConsumeBool()) from = provider.ConsumeIntegralInRange<unsigned>(0, 7);
        const std::u16string path =
            u"s" + std::u16string(1, static_cast<char16_t>(u'0' + i)) + std::u16string(extension);
        files.Add(path, provider.ConsumeRandomLengthString(8192));
        sources.push_back({path, slot, from});
    }

    const BuildResult first = Build(sources, fill, files);
    Check(Build(sources, fill, files) == first, "the same sources give the same result");
    if (!first.error) {
        const std::vector<BankSource> reversed(sources.rbegin(), sources.rend());
        const BuildResult other = Build(reversed, fill, files);
        Check(!other.error && other.bytes == first.bytes,
              "sources that all go in give the same image in any order");
    }
    return 0;
}
