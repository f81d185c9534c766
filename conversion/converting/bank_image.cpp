#include "bank_image.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "failure.h"
#include "hex_record.h"
#include "line_converter.h"
#include "line_reader.h"
#include "path_split.h"

namespace tarvik {

namespace {

using Kind = BankError::Kind;

BankError Conflict(BankPlace place, std::uint64_t address, std::uint8_t byte, std::uint8_t earlier,
                   BankPlace at) {
    BankError error(Kind::Conflict, place, address, byte);
    error.earlier = earlier;
    error.at = at;
    return error;
}

// The data one source gives, gathered apart from the image so that a source
// with a problem changes nothing. Addresses are where the bytes land.
class SourceData {
public:
    SourceData(const BankSource& source, std::size_t index) : source_(source), index_(index) {}

    // A data byte at the address the file gives it.
    std::optional<BankError> Put(std::uint64_t address, std::uint8_t byte, std::size_t line) {
        const BankPlace place{index_, line};
        if (source_.slot) {
            // The one program of the file may lie in any 512-byte block.
            const std::uint64_t block = address / kProgramBytes;
            if (!block_) block_ = block;
            low_ = std::min(low_, address);
            high_ = std::max(high_, address);
            if (block != *block_) return BankError(Kind::SpansPrograms, place, low_, high_);
            address = address % kProgramBytes + *source_.slot * kProgramBytes;
        } else if (address >= kBankBytes) {
            return BankError(Kind::BeyondBank, place, address);
        }
        Entry& entry = entries_[static_cast<std::size_t>(address)];  // below kBankBytes here
        if (entry.line != kNone && entry.byte != byte) {
            return Conflict(place, address, byte, entry.byte, {index_, entry.line});
        }
        entry = {byte, line};
        return std::nullopt;
    }

    // Calls put(address, byte, place) for every byte the source gives.
    template <class Put>
    void ForEach(Put put) const {
        for (std::size_t address = 0; address < kBankBytes; ++address) {
            if (entries_[address].line != kNone) {
                put(address, entries_[address].byte, BankPlace{index_, entries_[address].line});
            }
        }
    }

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    struct Entry {
        std::uint8_t byte = 0;
        std::size_t line = kNone;
    };

    const BankSource& source_;
    std::size_t index_;
    std::array<Entry, kBankBytes> entries_{};
    std::optional<std::uint64_t> block_;
    std::uint64_t low_ = UINT64_MAX, high_ = 0;
};

// What a malformed or unreadable line is, as an error.
BankError LineError(const HexLine& read, std::u16string_view line, BankPlace place) {
    if (read.shape == HexLine::Shape::Text || read.surround == HexLine::Surround::Utf8Mark) {
        return {Kind::NotARecord, place};
    }
    switch (read.flaw) {
        case HexLine::Flaw::NotHexDigit: {
            BankError error(Kind::BadCharacter, place, line[read.column - 1]);
            error.column = read.column;
            return error;
        }
        case HexLine::Flaw::OddDigitCount:
            return {Kind::OddDigitCount, place};
        case HexLine::Flaw::TooShort:
            return {Kind::TooShort, place};
        case HexLine::Flaw::CountMismatch:
        case HexLine::Flaw::None:
            break;
    }
    return {Kind::CountMismatch, place, read.count, read.digits / 2 - 5};
}

// The records of an Intel HEX file, data placed by their address.
std::optional<BankError> ReadHex(std::unique_ptr<ByteReader> file, SourceData& data,
                                 std::vector<BankSkip>& skipped, std::size_t index) {
    LineReader reader(std::move(file), ConversionMode::Hex);
    reader.Start();
    std::uint64_t base = 0;  // from the last extended address record
    std::u16string_view line;
    for (std::size_t number = 1; reader.ReadLine(line); ++number) {
        const BankPlace place{index, number};
        const HexLine read = ReadHexLine(line);
        if (read.blank) continue;
        const bool markAllowed = number == 1 && read.surround == HexLine::Surround::Utf8Mark;
        if (!read.IsRecord() || (read.surround == HexLine::Surround::Utf8Mark && !markAllowed)) {
            return LineError(read, line, place);
        }
        if (!read.checksumValid) {
            return BankError(Kind::BadChecksum, place, read.checksum, read.expectedChecksum);
        }
        switch (read.type) {
            case hex_type::kData:
                for (std::size_t i = 0; i < read.count; ++i) {
                    const std::uint64_t address = base + ((read.address + i) & 0xFFFF);
                    if (auto error = data.Put(address, read.data[i], number)) return error;
                }
                break;
            case hex_type::kEndOfFile:
                return std::nullopt;
            case hex_type::kExtendedSegmentAddress:
                base = std::uint64_t{read.Word()} << 4;
                break;
            case hex_type::kExtendedLinearAddress:
                base = std::uint64_t{read.Word()} << 16;
                break;
            case hex_type::kStartSegmentAddress:
            case hex_type::kStartLinearAddress:
                skipped.push_back({place, read.type});
                break;
            default:
                return BankError(Kind::UnknownType, place, read.type);
        }
    }
    return std::nullopt;
}

// A raw image: its bytes from address 0.
std::optional<BankError> ReadBin(ByteReader& file, SourceData& data, const BankSource& source,
                                 std::size_t index) {
    const std::uint64_t room = source.slot ? kProgramBytes : kBankBytes;
    std::vector<char> buffer(64 * 1024);
    std::uint64_t size = 0;
    std::vector<std::uint8_t> bytes;
    for (std::size_t count; (count = file.Read(buffer.data(), buffer.size())) > 0;) {
        const std::size_t kept =
            static_cast<std::size_t>(std::min<std::uint64_t>(count, room > size ? room - size : 0));
        bytes.insert(bytes.end(), buffer.begin(),
                     buffer.begin() + static_cast<std::ptrdiff_t>(kept));
        size += count;
    }
    if (size > room) return BankError(Kind::TooLarge, {index, 0}, size, room);
    for (std::size_t address = 0; address < bytes.size(); ++address) {
        if (auto error = data.Put(address, bytes[address], 0)) return error;
    }
    return std::nullopt;
}

}  // namespace

BankImage::BankImage(std::array<std::uint8_t, kInstructionBytes> fill) {
    for (std::size_t i = 0; i < bytes_.size(); ++i) bytes_[i] = fill[i % fill.size()];
}

std::optional<BankError> BankImage::Add(const BankSource& source, std::size_t index,
                                        FileSystem& files) {
    const PathParts parts = SplitPath(source.path);
    const bool hex = HasExtension(parts.extension, u".hex");
    if (!hex && !HasExtension(parts.extension, u".bin")) {
        return BankError(Kind::UnknownFileKind, {index, 0});
    }
    OpenResult<ByteReader> file = files.OpenInput(source.path);
    if (!file.file) {
        BankError error{Kind::NotOpened, {index, 0}};
        error.reason = std::move(file.reason);
        return error;
    }

    const auto data = std::make_unique<SourceData>(source, index);
    std::vector<BankSkip> skipped;
    try {
        const std::optional<BankError> error =
            hex ? ReadHex(std::move(file.file), *data, skipped, index)
                : ReadBin(*file.file, *data, source, index);
        if (error) return error;
    } catch (const FileError& failure) {
        BankError error{Kind::ReadFailed, {index, 0}};
        error.reason = failure.reason();
        return error;
    }

    // Bytes that earlier sources gave stay; another value for one is an error.
    std::optional<BankError> conflict;
    data->ForEach([&](std::size_t address, std::uint8_t byte, BankPlace place) {
        const std::optional<BankPlace>& origin = origins_[address];
        if (!conflict && origin && bytes_[address] != byte) {
            conflict = Conflict(place, address, byte, bytes_[address], *origin);
        }
    });
    if (conflict) return conflict;
    data->ForEach([&](std::size_t address, std::uint8_t byte, BankPlace place) {
        bytes_[address] = byte;
        if (!origins_[address]) origins_[address] = place;
    });
    skipped_.insert(skipped_.end(), skipped.begin(), skipped.end());
    return std::nullopt;
}

std::vector<std::size_t> BankImage::SourcesOf(std::size_t program) const {
    std::vector<std::size_t> sources;
    for (std::size_t i = program * kProgramBytes; i < (program + 1) * kProgramBytes; ++i) {
        if (origins_[i]) sources.push_back(origins_[i]->source);
    }
    std::sort(sources.begin(), sources.end());
    sources.erase(std::unique(sources.begin(), sources.end()), sources.end());
    return sources;
}

std::size_t BankImage::FilledBytesOf(std::size_t program) const {
    const auto begin = origins_.begin() + static_cast<std::ptrdiff_t>(program * kProgramBytes);
    return static_cast<std::size_t>(
        std::count(begin, begin + static_cast<std::ptrdiff_t>(kProgramBytes), std::nullopt));
}

std::u16string FormatBankHeader(const BankImage::Bytes& bytes,
                                const std::array<std::u16string, kProgramsPerBank>& comments) {
    std::u16string text;
    for (std::size_t program = 0; program < kProgramsPerBank; ++program) {
        text += comments[program];
        text += FormatArrayOpening(static_cast<unsigned>(program));
        for (std::size_t row = 0; row < kInstructionsPerProgram; ++row) {
            const std::size_t at = program * kProgramBytes + row * kInstructionBytes;
            char line[32];
            std::snprintf(line, sizeof line, "0x%02X,0x%02X,0x%02X,0x%02X,\r\n", bytes[at],
                          bytes[at + 1], bytes[at + 2], bytes[at + 3]);
            text.append(line, line + 22);
        }
        text += u"};\r\n";
    }
    return text;
}

}  // namespace tarvik
