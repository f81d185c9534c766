#include "bank_image.h"

#include <algorithm>
#include <memory>

#include "failure.h"
#include "header_arrays.h"
#include "header_format.h"
#include "hex_record.h"
#include "hex_record_stream.h"
#include "line_reader.h"
#include "path_parts.h"

namespace tarvik {

namespace {

namespace be = bank_error;

std::u16string DecimalText(std::size_t value) {
    const std::string digits = std::to_string(value);
    return {digits.begin(), digits.end()};
}

// The data one source gives, gathered apart from the image so that a source
// with a problem changes nothing. Addresses are where the bytes land.
class SourceData {
public:
    explicit SourceData(const BankSource& source) : source_(source) {}

    // A data byte at the address the file gives it.
    std::optional<BankError> Put(std::uint64_t address, std::uint8_t byte, std::size_t line) {
        given_ = true;
        if (source_.from) {
            // The file is a bank; one of its programs is taken.
            if (address >= kBankBytes) return be::BeyondBank{Place(line), address};
            if (address / kProgramBytes != *source_.from) return std::nullopt;
            address =
                address % kProgramBytes + source_.slot.value_or(*source_.from) * kProgramBytes;
        } else if (source_.slot) {
            // The one program of the file may lie in any 512-byte block.
            const std::uint64_t block = address / kProgramBytes;
            if (!block_) block_ = block;
            low_ = std::min(low_, address);
            high_ = std::max(high_, address);
            if (block != *block_) {
                return be::SpansPrograms{Place(line), *source_.slot, low_, high_};
            }
            address = address % kProgramBytes + *source_.slot * kProgramBytes;
        } else if (address >= kBankBytes) {
            return be::BeyondBank{Place(line), address};
        }
        Entry& entry = entries_[static_cast<std::size_t>(address)];  // below kBankBytes here
        if (entry.line != kNone && entry.byte != byte) {
            return be::Conflict{Place(line), address, byte, entry.byte, Place(entry.line)};
        }
        if (entry.line == kNone) ++count_;
        entry = {byte, line};
        return std::nullopt;
    }

    // No byte taken; given() tells whether the file gave any at all.
    bool empty() const { return count_ == 0; }
    bool given() const { return given_; }

    // Calls put(address, byte, line) for every byte the source gives.
    template <class Put>
    void ForEach(Put put) const {
        for (std::size_t address = 0; address < kBankBytes; ++address) {
            if (entries_[address].line != kNone) {
                put(address, entries_[address].byte, entries_[address].line);
            }
        }
    }

    BankPlace Place(std::size_t line) const { return {source_.path, line}; }

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    struct Entry {
        std::uint8_t byte = 0;
        std::size_t line = kNone;
    };

    const BankSource& source_;
    std::array<Entry, kBankBytes> entries_{};
    std::size_t count_ = 0;  // addresses given
    bool given_ = false;     // any byte given, taken or not
    std::optional<std::uint64_t> block_;
    std::uint64_t low_ = UINT64_MAX, high_ = 0;
};

// What a malformed or unreadable line is, as an error.
BankError LineError(const HexLine& read, std::u16string_view line, BankPlace place) {
    if (read.shape == HexLine::Shape::Text || read.surround == HexLine::Surround::Utf8Mark) {
        return be::NotARecord{std::move(place)};
    }
    switch (read.flaw) {
        case HexLine::Flaw::NotHexDigit:
            return be::BadCharacter{std::move(place), line[read.column - 1], read.column};
        case HexLine::Flaw::OddDigitCount:
            return be::OddDigitCount{std::move(place)};
        case HexLine::Flaw::TooShort:
            return be::TooShort{std::move(place)};
        case HexLine::Flaw::CountMismatch:
        case HexLine::Flaw::None:
            break;
    }
    return be::CountMismatch{std::move(place), read.count, read.digits / 2 - 5};
}

// The records of an Intel HEX file, data placed by their address. Lines after
// the end-of-file record are read too: a record there means files were
// joined, and its data would otherwise be lost without a word; anything else
// there is passed over.
std::optional<BankError> ReadHex(std::unique_ptr<ByteReader> file, SourceData& data,
                                 std::vector<BankSkip>& skipped) {
    LineReader reader(std::move(file), ConversionMode::Hex);
    reader.Start();
    HexRecordStream records;
    std::u16string_view line;
    while (reader.ReadLine(line)) {
        const HexItem item = records.Read(line);
        const HexLine& read = *item.read;
        if (item.afterEnd) return be::RecordAfterEnd{data.Place(item.line), item.endLine};
        if (item.endLine != 0) continue;
        if (reader.LastLineCut()) return be::LineTooLong{data.Place(item.line)};
        if (item.kind == HexItem::Kind::Blank) continue;
        const bool markAllowed = item.line == 1 && read.surround == HexLine::Surround::Utf8Mark;
        if (item.kind == HexItem::Kind::NotARecord ||
            (read.surround == HexLine::Surround::Utf8Mark && !markAllowed)) {
            return LineError(read, line, data.Place(item.line));
        }
        if (!read.checksumValid) {
            return be::BadChecksum{data.Place(item.line), read.checksum, read.expectedChecksum};
        }
        switch (item.kind) {
            case HexItem::Kind::Data:
                for (std::size_t i = 0; i < read.count; ++i) {
                    if (auto error = data.Put(item.AddressOf(i), read.data[i], item.line)) {
                        return error;
                    }
                }
                break;
            case HexItem::Kind::BadAddressRecord:
                return be::BadAddressRecord{data.Place(item.line), read.count};
            case HexItem::Kind::Start:
                skipped.push_back({data.Place(item.line), read.type});
                break;
            case HexItem::Kind::UnknownType:
                return be::UnknownType{data.Place(item.line), read.type};
            case HexItem::Kind::Address:
            case HexItem::Kind::End:
            case HexItem::Kind::Blank:
            case HexItem::Kind::NotARecord:
                break;
        }
    }
    return std::nullopt;
}

// What a header's problem is, as an error.
BankError HeaderError(const HeaderProblem& problem, const SourceData& data) {
    const BankPlace place = data.Place(problem.line);
    switch (problem.kind) {
        case HeaderProblem::Kind::ArraySize:
            return be::ArraySize{place, problem.size};
        case HeaderProblem::Kind::TooManyArrays:
            return be::TooManyArrays{place};
        case HeaderProblem::Kind::NotAByte:
            return be::NotAByte{place, problem.text};
        case HeaderProblem::Kind::UnclosedArray:
            return be::UnclosedArray{place};
        case HeaderProblem::Kind::UnclosedComment:
            break;
    }
    return be::UnclosedComment{place};
}

// A C header: its arrays of byte literals are programs 0, 1, ... in order.
std::optional<BankError> ReadHeader(std::unique_ptr<ByteReader> file, SourceData& data) {
    LineReader reader(std::move(file), ConversionMode::Header);
    reader.JudgeUnmarked();
    if (!reader.Start()) {
        return be::NotOpened{data.Place(0), Cause::Of(Cause::Code::BigEndianText)};
    }
    HeaderArrayReader arrays(kProgramsPerBank, kProgramBytes);
    std::optional<HeaderProblem> problem;
    std::u16string_view line;
    while (!problem && reader.ReadLine(line)) problem = arrays.Read(line);
    if (!problem) problem = arrays.Finish();
    if (problem) return HeaderError(*problem, data);
    for (std::size_t program = 0; program < arrays.arrays().size(); ++program) {
        const HeaderArray& array = arrays.arrays()[program];
        for (std::size_t i = 0; i < array.bytes.size(); ++i) {
            if (auto error =
                    data.Put(program * kProgramBytes + i, array.bytes[i], array.lines[i])) {
                return error;
            }
        }
    }
    return std::nullopt;
}

// A raw image: its bytes from address 0. It is read no further than one byte
// beyond the bank, which proves it too large; a file taken whole that begins
// with programs of zeros before one of data sets zeroPadding.
std::optional<BankError> ReadBin(ByteReader& file, SourceData& data, const BankSource& source,
                                 std::optional<unsigned>& zeroPadding) {
    const std::size_t room = source.slot && !source.from ? kProgramBytes : kBankBytes;
    std::array<std::uint8_t, kBankBytes + 1> bytes;
    std::size_t size = 0;
    while (size < bytes.size()) {
        const std::size_t count =
            file.Read(reinterpret_cast<char*>(bytes.data()) + size, bytes.size() - size);
        if (count == 0) break;
        size += count;
    }
    if (size > room) return be::TooLarge{data.Place(0), size, room};
    for (std::size_t address = 0; address < size; ++address) {
        if (auto error = data.Put(address, bytes[address], 0)) return error;
    }
    const auto end = bytes.begin() + static_cast<std::ptrdiff_t>(size);
    const auto first =
        std::find_if(bytes.begin(), end, [](std::uint8_t byte) { return byte != 0; });
    const auto program = static_cast<std::size_t>(first - bytes.begin()) / kProgramBytes;
    if (!source.slot && !source.from && first != end && program > 0) {
        zeroPadding = static_cast<unsigned>(program);
    }
    return std::nullopt;
}

// Thrown by a CappedReader once its file proves longer than kMaxSourceBytes.
struct SourceOverLimit {};

// A file read no further than kMaxSourceBytes and one byte more: a link to an
// endless device ends in a second, in the memory of that much at most.
class CappedReader final : public ByteReader {
public:
    explicit CappedReader(std::unique_ptr<ByteReader> file) : file_(std::move(file)) {}

    std::size_t Read(char* buffer, std::size_t size) override {
        const std::uint64_t left = kMaxSourceBytes + 1 - read_;
        const std::size_t count =
            file_->Read(buffer, static_cast<std::size_t>(std::min<std::uint64_t>(size, left)));
        read_ += count;
        if (read_ > kMaxSourceBytes) throw SourceOverLimit{};
        return count;
    }
    FileId Id() const override { return file_->Id(); }

private:
    std::unique_ptr<ByteReader> file_;
    std::uint64_t read_ = 0;
};

enum class SourceKind { Hex, Bin, Header };

// The data of a source; a read error in the middle, and a file longer than any
// source, are problems of their own.
std::optional<BankError> ReadData(std::unique_ptr<ByteReader> opened, SourceKind kind,
                                  const BankSource& source, SourceData& data,
                                  std::vector<BankSkip>& skipped,
                                  std::optional<unsigned>& zeroPadding) {
    auto file = std::make_unique<CappedReader>(std::move(opened));
    Cause cause;
    try {
        switch (kind) {
            case SourceKind::Hex:
                return ReadHex(std::move(file), data, skipped);
            case SourceKind::Header:
                return ReadHeader(std::move(file), data);
            case SourceKind::Bin:
                break;
        }
        return ReadBin(*file, data, source, zeroPadding);
    } catch (const FileError& failure) {
        cause = failure.cause();
    } catch (const SourceOverLimit&) {
        return be::SourceTooLarge{data.Place(0), kMaxSourceBytes};
    }
    return be::ReadFailed{data.Place(0), std::move(cause)};
}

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
    std::vector<BankSkip> skipped;
    std::optional<unsigned> zeroPadding;
    if (auto error = ReadData(std::move(file.file), kind, source, *data, skipped, zeroPadding)) {
        return error;
    }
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
    skipped_.insert(skipped_.end(), skipped.begin(), skipped.end());
    if (zeroPadding) zeroPaddings_.push_back({data->Place(0), *zeroPadding});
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

std::u16string BankHeader(const BankImage& image) {
    namespace format = header_format;
    const std::u16string word = format::Word(image.fill());
    std::u16string text;
    for (std::size_t program = 0; program < kProgramsPerBank; ++program) {
        std::u16string comment = format::ArrayName(program) + u": ";
        const std::vector<std::u16string_view> sources = image.SourcesOf(program);
        for (std::size_t i = 0; i < sources.size(); ++i) {
            comment += (i == 0 ? u"from " : u", ");
            comment += sources[i];
        }
        const std::size_t filled = image.FilledBytesOf(program);
        if (sources.empty()) {
            comment += u"no data, filled with " + word;
        } else if (filled > 0) {
            comment += u" (" + DecimalText(filled) + u" bytes filled with " + word + u")";
        } else {
            comment += u" (all " + DecimalText(kProgramBytes) + u" bytes)";
        }
        text += format::Comment(comment);
        text += format::Declaration(program);
        for (std::size_t row = 0; row < kInstructionsPerProgram; ++row) {
            const std::size_t at = program * kProgramBytes + row * kInstructionBytes;
            format::Row line;
            for (std::size_t i = 0; i < kInstructionBytes; ++i) line.Set(i, image.bytes()[at + i]);
            text += line.text();
        }
        text += format::kClosing;
    }
    return text;
}

}  // namespace tarvik
