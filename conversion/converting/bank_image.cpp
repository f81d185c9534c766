#include "bank_image.h"

#include <algorithm>
#include <memory>

#include "path_parts.h"

namespace tarvik {

namespace {

namespace be = bank_error;

}  // namespace

BankImage::BankImage(const InstructionWord& fill) : fill_(fill) {
    for (std::size_t i = 0; i < bytes_.size(); ++i) bytes_[i] = fill[i % fill.size()];
}

const BankPlace& PlaceOf(const BankError& error) {
    return std::visit([](const auto& kind) -> const BankPlace& { return kind.place; }, error);
}

std::optional<BankError> BankImage::Add(const BankSource& source, FileSystem& files) {
    const PathParts parts = SplitPath(source.path);
    SourceKind kind = SourceKind::Bin;
    if (HasExtension(parts.extension, u".hex")) {
        kind = SourceKind::Hex;
    } else if (HasExtension(parts.extension, u".h")) {
        kind = SourceKind::Header;
    } else if (!HasExtension(parts.extension, u".bin")) {
        return be::UnknownFileKind{{source.path, 0}};
    }
    OpenResult<ByteReader> file = files.OpenInput(source.path);
    if (!file.file) return be::NotOpened{{source.path, 0}, std::move(file.cause)};

    const auto data = std::make_unique<SourceData>(source);
    SourceNotes notes;
    if (auto error = ReadData(std::move(file.file), kind, source, *data, notes)) return error;
    if (!data->given()) return be::NoData{data->Place(0)};
    if (data->empty()) return be::NoProgram{data->Place(0), *source.from};

    // Bytes that earlier sources gave stay; another value for one is an error.
    std::optional<BankError> conflict;
    data->ForEach([&](std::size_t address, std::uint8_t byte, std::size_t line) {
        const std::optional<Origin>& origin = origins_[address];
        if (!conflict && origin && bytes_[address] != byte) {
            conflict = be::Conflict{data->Place(line),
                                    address,
                                    byte,
                                    bytes_[address],
                                    {sources_[origin->source], origin->line}};
        }
    });
    if (conflict) return conflict;
    const std::size_t index = sources_.size();
    sources_.push_back(source.path);
    data->ForEach([&](std::size_t address, std::uint8_t byte, std::size_t line) {
        bytes_[address] = byte;
        if (!origins_[address]) origins_[address] = Origin{index, line};
    });
    skipped_.insert(skipped_.end(), notes.skipped.begin(), notes.skipped.end());
    if (notes.zeroPadding) zeroPaddings_.push_back({data->Place(0), *notes.zeroPadding});
    if (notes.endMissingAfter) missingEnds_.push_back({data->Place(0), *notes.endMissingAfter});
    return std::nullopt;
}

std::vector<std::u16string_view> BankImage::SourcesOf(std::size_t program) const {
    std::vector<std::size_t> indexes;
    for (std::size_t i = program * kProgramBytes; i < (program + 1) * kProgramBytes; ++i) {
        if (origins_[i]) indexes.push_back(origins_[i]->source);
    }
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    std::vector<std::u16string_view> sources;
    for (const std::size_t index : indexes) sources.push_back(sources_[index]);
    return sources;
}

std::size_t BankImage::FilledBytesOf(std::size_t program) const {
    const auto begin = origins_.begin() + static_cast<std::ptrdiff_t>(program * kProgramBytes);
    return static_cast<std::size_t>(
        std::count(begin, begin + static_cast<std::ptrdiff_t>(kProgramBytes), std::nullopt));
}

}  // namespace tarvik
