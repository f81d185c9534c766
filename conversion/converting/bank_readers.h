// Reading the files a bank is made of: Intel HEX records of any length
// placed by their address, raw .bin images, C headers of byte arrays and FV-1
// sources, each into the data it gives, apart from the bank, so that a file
// with a problem changes nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bank_error.h"
#include "dialect.h"
#include "file_io.h"
#include "program_layout.h"

namespace tarvik {

// The most bytes a source may hold, far beyond any bank (as HEX records of
// one byte each, a bank takes 61 KB): a longer file, or a link to an endless
// device, is not read to its end.
inline constexpr std::uint64_t kMaxSourceBytes = 16 * 1024 * 1024;

// A file for the bank. Its kind follows its extension: .hex, .bin, .h, or an
// FV-1 source, .spn (SpinASM's rules) or .asm (asfv1's), in any letter case.
struct BankSource {
    std::u16string path;
    // The slot its one program goes to, if one is chosen: without `from`, the
    // file's data must lie in one 512-byte block, wherever that is. A source
    // without one takes the lowest slot no other file gives data to.
    std::optional<unsigned> slot{};
    // Only this program of the file's bank is taken, the rest passed over;
    // it goes to its own slot unless `slot` says another. A source's one
    // program is its program 0.
    std::optional<unsigned> from{};
    // The rules an FV-1 source is read by, whatever its name says.
    std::optional<assembling::Dialect> dialect{};
};

// Records that carry no program data and were passed over.
struct BankSkip {
    BankPlace place;
    std::uint8_t type;
};

// A raw image, taken whole, whose programs 0 to program - 1 are all zero bytes
// and whose program `program` is not: as an FV-1 assembler writes a program
// it places in that slot. The zeros replace the programs below it.
struct ZeroPadding {
    BankPlace place;
    unsigned program;
    bool operator==(const ZeroPadding&) const = default;
};

// A HEX file that ends without the end-of-file record (":00000001FF"), which
// every FV-1 assembler writes last: most likely cut short, its last
// instructions lost. Bank mode warns of it; a write to the chip refuses it.
struct MissingEndRecord {
    BankPlace place;       // the file (line 0)
    std::size_t lastLine;  // the last line it holds
    bool operator==(const MissingEndRecord&) const = default;
};

// What reading a source noted besides its data.
struct SourceNotes {
    std::vector<BankSkip> skipped;  // records passed over
    // A .bin taken whole that begins with programs of zero bytes: the first
    // program with data.
    std::optional<unsigned> zeroPadding;
    // A HEX file without its end-of-file record: its last line.
    std::optional<std::size_t> endMissingAfter;
    // An FV-1 source's warnings.
    std::vector<assembling::Diagnostic> warnings;
    // A C header's array names, program 0 first.
    std::vector<std::u16string> names;
};

// The data one source gives, gathered apart from the image so that a source
// with a problem changes nothing. Addresses are where the bytes land.
class SourceData {
public:
    explicit SourceData(const BankSource& source) : source_(source) {}

    // A data byte at the address the file gives it.
    std::optional<BankError> Put(std::uint64_t address, std::uint8_t byte, std::size_t line) {
        namespace be = bank_error;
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

enum class SourceKind { Hex, Bin, Header, Assembler };

// The kind of the file its path names, if it is one a bank is read from.
std::optional<SourceKind> SourceKindOf(std::u16string_view path);

// The data of a source; a read error in the middle, and a file longer than any
// source, are problems of their own. What else there is to tell of the file
// goes to `notes`.
std::optional<BankError> ReadData(std::unique_ptr<ByteReader> opened, SourceKind kind,
                                  const BankSource& source, SourceData& data, SourceNotes& notes);

}  // namespace tarvik
