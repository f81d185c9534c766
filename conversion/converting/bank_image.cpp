/*
 * Builds the bank image from sources. Each source is read and checked into a Read, then committed:
 * its bytes are copied in, the source and line that gave each byte are kept in origins_, and its
 * notes and names are collected. Bytes that no source gives keep the fill word. Within one Add
 * call, assembler sources with neither slot nor program wait until every other source is
 * committed, then take the lowest slot with no given byte. FreeSlot, SourcesOf and FilledBytesOf
 * all read origins_.
 */
#include "bank_image.h"

#include <algorithm>
#include <memory>


namespace tarvik {

namespace {

namespace be = bank_error;

}  // namespace

BankImage::BankImage(const InstructionWord& fill) : fill_(fill) {
    // The fill word repeats across the whole bank, so every instruction no source gives is the
    // fill.
    for (std::size_t i = 0; i < bytes_.size(); ++i) bytes_[i] = fill[i % fill.size()];
}

const BankPlace& PlaceOf(const BankError& error) {
    return std::visit([](const auto& kind) -> const BankPlace& { return kind.place; }, error);
}

struct BankImage::Read {
    // data is built from the member source rather than from given, so it refers to the Read's own
    // copy; declaring source before data makes that copy exist first.
    explicit Read(const BankSource& given)
        : source(given), data(std::make_unique<SourceData>(source)) {}

    BankSource source;
    std::unique_ptr<SourceData> data;  // refers to source
    SourceNotes notes;
};

std::optional<BankError> BankImage::ReadSource(const BankSource& source, FileSystem& files,
                                               Read& read) {
    const std::optional<SourceKind> kind = SourceKindOf(source.path);
    if (!kind) return be::UnknownFileKind{{source.path, 0}};
    OpenResult<ByteReader> file = files.OpenInput(source.path);
    if (!file.file) return be::NotOpened{{source.path, 0}, std::move(file.cause)};
    if (auto error = ReadData(std::move(file.file), *kind, read.source, *read.data, read.notes)) {
        return error;
    }
    // NoData means the source gave no byte at all; NoProgram means it gave data, but none for the
    // program asked for.
    if (!read.data->given()) return be::NoData{read.data->Place(0)};
    if (read.data->empty()) return be::NoProgram{read.data->Place(0), *source.from};
    return std::nullopt;
}

std::optional<BankError> BankImage::Commit(Read& read) {
    // Bytes that earlier sources gave stay; another value for one is an error.
    std::optional<BankError> conflict;
    // The first pass only looks, so a source that conflicts leaves the image unchanged: either all
    // its bytes go in or none do.
    read.data->ForEach([&](std::size_t address, std::uint8_t byte, std::size_t line) {
        const std::optional<Origin>& origin = origins_[address];
        // A byte given again with the same value is no conflict, and only the first conflict found
        // is kept.
        if (!conflict && origin && bytes_[address] != byte) {
            conflict = be::Conflict{read.data->Place(line),
                                    address,
                                    byte,
                                    bytes_[address],
                                    {sources_[origin->source], origin->line}};
        }
    });
    if (conflict) return conflict;
    // index is this source's position in sources_, the number each Origin keeps.
    const std::size_t index = sources_.size();
    sources_.push_back(read.source.path);
    read.data->ForEach([&](std::size_t address, std::uint8_t byte, std::size_t line) {
        bytes_[address] = byte;
        // The first source to give a byte stays its origin, even when later sources write the same
        // value over it.
        if (!origins_[address]) origins_[address] = Origin{index, line};
    });
    const SourceNotes& notes = read.notes;
    skipped_.insert(skipped_.end(), notes.skipped.begin(), notes.skipped.end());
    if (notes.zeroPadding) zeroPaddings_.push_back({read.data->Place(0), *notes.zeroPadding});
    if (notes.endMissingAfter) {
        missingEnds_.push_back({read.data->Place(0), *notes.endMissingAfter});
    }
    // A name goes where its program went: program `from` alone, or a file's
    // one program to its slot. One that only numbers the program (ROM_03 or
    // prog3 for program 3) says nothing more and is not kept.
    const BankSource& source = read.source;
    // Worked cases for program 3: "prog3" ends in digits worth 3, so it is dropped; "ROM_12" gives
    // 12, which is not 3, so it is kept; "delay" has no trailing digits, so it is kept.
    for (unsigned program = 0; program < notes.names.size(); ++program) {
        if (source.from && program != *source.from) continue;
        const std::u16string& name = notes.names[program];
        std::size_t digits = name.size();
        unsigned number = 0;
        for (unsigned scale = 1; digits > 0 && name[digits - 1] >= u'0' && name[digits - 1] <= u'9';
             --digits, scale *= 10) {
            number += static_cast<unsigned>(name[digits - 1] - u'0') * scale;
        }
        if (digits == name.size() || number != program) {
            // With a slot, the name goes to the slot; otherwise it goes to the program's own
            // place.
            names_[source.slot.value_or(program)] = name;
        }
    }
    return std::nullopt;
}

std::optional<unsigned> BankImage::FreeSlot() const {
    for (unsigned program = 0; program < kProgramsPerBank; ++program) {
        const auto begin = origins_.begin() + static_cast<std::ptrdiff_t>(program * kProgramBytes);
        // A slot is free only when none of its bytes has an origin; fill bytes do not count as
        // given.
        if (std::all_of(begin, begin + static_cast<std::ptrdiff_t>(kProgramBytes),
                        [](const std::optional<Origin>& origin) { return !origin; })) {
            return program;
        }
    }
    return std::nullopt;
}

std::optional<BankError> BankImage::Add(std::span<const BankSource> sources, FileSystem& files) {
    // Sources that take the lowest free slot wait until every other file of
    // the call is in place.
    std::vector<std::unique_ptr<Read>> waiting;
    for (const BankSource& source : sources) {
        auto read = std::make_unique<Read>(source);
        if (auto error = ReadSource(source, files, *read)) return error;
        if (!read->notes.warnings.empty()) {
            sourceWarnings_.push_back({source.path, std::move(read->notes.warnings)});
        }
        // Only assembler sources with neither slot nor from wait, so files placed explicitly claim
        // their slots first.
        if (!source.slot && !source.from &&
            SourceKindOf(source.path) == SourceKind::Assembler) {
            waiting.push_back(std::move(read));
        } else if (auto error = Commit(*read)) {
            return error;
        }
    }
    for (const std::unique_ptr<Read>& read : waiting) {
        const std::optional<unsigned> slot = FreeSlot();
        if (!slot) return be::NoSlotFree{{read->source.path, 0}};
        BankSource placed = read->source;
        placed.slot = *slot;
        // A fresh Read is built for the chosen slot, and each byte read earlier is put into it
        // again, with its line, before it is committed.
        Read moved(placed);
        std::optional<BankError> error;
        read->data->ForEach([&](std::size_t address, std::uint8_t byte, std::size_t line) {
            if (!error) error = moved.data->Put(address, byte, line);
        });
        if (!error) error = Commit(moved);
        if (error) return error;
    }
    return std::nullopt;
}

std::vector<std::u16string_view> BankImage::SourcesOf(std::size_t program) const {
    std::vector<std::size_t> indexes;
    for (std::size_t i = program * kProgramBytes; i < (program + 1) * kProgramBytes; ++i) {
        if (origins_[i]) indexes.push_back(origins_[i]->source);
    }
    // Sorting the indexes lists the sources in commit order, each one once.
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    std::vector<std::u16string_view> sources;
    for (const std::size_t index : indexes) sources.push_back(sources_[index]);
    return sources;
}

std::size_t BankImage::FilledBytesOf(std::size_t program) const {
    const auto begin = origins_.begin() + static_cast<std::ptrdiff_t>(program * kProgramBytes);
    // Counts the bytes of the program that have no origin, which are exactly the ones still
    // holding fill.
    return static_cast<std::size_t>(
        std::count(begin, begin + static_cast<std::ptrdiff_t>(kProgramBytes), std::nullopt));
}

}  // namespace tarvik
