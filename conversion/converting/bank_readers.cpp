#include "bank_readers.h"

#include <algorithm>
#include <memory>

#include "assembler.h"
#include "header_arrays.h"
#include "hex_record.h"
#include "hex_record_stream.h"
#include "line_reader.h"
#include "path_parts.h"

namespace tarvik {

namespace {

namespace be = bank_error;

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
// there is passed over. A file that ends before an end-of-file record notes
// its last line.
std::optional<BankError> ReadHex(std::unique_ptr<ByteReader> file, SourceData& data,
                                 SourceNotes& notes) {
    LineReader reader(std::move(file), ConversionMode::Hex);
    reader.Start();
    HexRecordStream records;
    std::u16string_view line;
    std::size_t lines = 0;
    bool ended = false;
    while (reader.ReadLine(line)) {
        const HexItem item = records.Read(line);
        const HexLine& read = *item.read;
        lines = item.line;
        ended = ended || item.kind == HexItem::Kind::End;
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
                notes.skipped.push_back({data.Place(item.line), read.type});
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
    if (!ended) notes.endMissingAfter = lines;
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
std::optional<BankError> ReadHeader(std::unique_ptr<ByteReader> file, SourceData& data,
                                    SourceNotes& notes) {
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
        notes.names.push_back(array.name);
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

// An FV-1 source: its one program, as program 0 of the file. Every error of
// it stops the bank; its warnings go with the data.
std::optional<BankError> ReadAssembler(std::unique_ptr<ByteReader> file, const BankSource& source,
                                       SourceData& data, SourceNotes& notes) {
    const assembling::Dialect dialect =
        source.dialect.value_or(assembling::DialectOfPath(source.path).value_or(
            assembling::Dialect::SpinAsm));
    assembling::Program program = assembling::AssembleFile(std::move(file), dialect);
    if (!program.ok()) return be::NotAssembled{data.Place(0), std::move(program.diagnostics)};
    for (std::size_t i = 0; i < program.words.size(); ++i) {
        // The padding after the last instruction comes from the file as a whole.
        const std::size_t line = i < program.lines.size() ? program.lines[i] : 0;
        for (std::size_t b = 0; b < kInstructionBytes; ++b) {
            const auto byte = static_cast<std::uint8_t>(program.words[i] >> (8 * (3 - b)));
            if (auto error = data.Put(i * kInstructionBytes + b, byte, line)) return error;
        }
    }
    notes.warnings = std::move(program.diagnostics);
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

}  // namespace

std::optional<SourceKind> SourceKindOf(std::u16string_view path) {
    const std::u16string extension = SplitPath(path).extension;
    if (HasExtension(extension, u".hex")) return SourceKind::Hex;
    if (HasExtension(extension, u".h")) return SourceKind::Header;
    if (HasExtension(extension, u".bin")) return SourceKind::Bin;
    if (assembling::DialectOfPath(path)) return SourceKind::Assembler;
    return std::nullopt;
}

std::optional<BankError> ReadData(std::unique_ptr<ByteReader> opened, SourceKind kind,
                                  const BankSource& source, SourceData& data, SourceNotes& notes) {
    auto file = std::make_unique<CappedReader>(std::move(opened));
    Cause cause;
    try {
        switch (kind) {
            case SourceKind::Hex:
                return ReadHex(std::move(file), data, notes);
            case SourceKind::Header:
                return ReadHeader(std::move(file), data, notes);
            case SourceKind::Assembler:
                return ReadAssembler(std::move(file), source, data, notes);
            case SourceKind::Bin:
                break;
        }
        return ReadBin(*file, data, source, notes.zeroPadding);
    } catch (const FileError& failure) {
        cause = failure.cause();
    } catch (const SourceOverLimit&) {
        return be::SourceTooLarge{data.Place(0), kMaxSourceBytes};
    }
    return be::ReadFailed{data.Place(0), std::move(cause)};
}

}  // namespace tarvik
