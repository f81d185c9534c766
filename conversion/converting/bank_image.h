// One FV-1 bank built from the files other tools write: Intel HEX records of
// any length placed by their address, raw .bin images, and single programs
// moved into a chosen slot.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "file_io.h"
#include "program_layout.h"

namespace tarvik {

// A file for the bank, and the slot its one program goes to, if one is chosen.
struct BankSource {
    std::u16string path;
    std::optional<unsigned> slot;
};

// Where a byte came from: the source (its index) and the line of a .hex file,
// or 0 for a .bin.
struct BankPlace {
    std::size_t source = 0;
    std::size_t line = 0;
};

// Why a source cannot go into the bank. The values say the rest.
struct BankError {
    enum class Kind {
        UnknownFileKind,  // neither .hex nor .bin
        NotOpened,        // reason
        ReadFailed,       // reason
        NotARecord,       // a line that does not begin with ':'
        BadCharacter,     // column, value: the character
        OddDigitCount,
        TooShort,
        CountMismatch,  // value: the byte count, other: the data bytes the line holds
        BadChecksum,    // value: the checksum, other: what the bytes need
        UnknownType,    // value: the record type
        BeyondBank,     // value: the address, after extended addresses and slots
        TooLarge,       // value: the size of the .bin, other: the room it has
        SpansPrograms,  // value: the lowest address, other: the highest
        Conflict,       // value: the address, other: the byte here, earlier: the byte from `at`
    };
    BankError(Kind what, BankPlace where, std::uint64_t first = 0, std::uint64_t second = 0)
        : kind(what), place(where), value(first), other(second) {}

    Kind kind;
    BankPlace place;
    std::uint64_t value = 0;
    std::uint64_t other = 0;
    std::uint64_t earlier = 0;
    std::size_t column = 0;
    BankPlace at;
    std::u16string reason;
};

// Records that carry no program data and were passed over.
struct BankSkip {
    BankPlace place;
    std::uint8_t type;
};

class BankImage {
public:
    using Bytes = std::array<std::uint8_t, kBankBytes>;

    // Every instruction starts as fill, the four bytes in order.
    explicit BankImage(std::array<std::uint8_t, kInstructionBytes> fill);

    // Reads the index-th source and puts its data in place. On the first
    // problem it says so and leaves the image as it was.
    std::optional<BankError> Add(const BankSource& source, std::size_t index, FileSystem& files);

    const Bytes& bytes() const { return bytes_; }
    // The sources that gave bytes to the program, in the order of their index.
    std::vector<std::size_t> SourcesOf(std::size_t program) const;
    // The bytes of the program that no source gave.
    std::size_t FilledBytesOf(std::size_t program) const;
    const std::vector<BankSkip>& skipped() const { return skipped_; }

private:
    Bytes bytes_;
    std::array<std::optional<BankPlace>, kBankBytes> origins_;
    std::vector<BankSkip> skipped_;
};

// "const unsigned char ROM_nn[] PROGMEM = {" and 128 rows of four bytes, for
// each of the eight programs, every line ending in CR LF, each array behind
// the comment lines given for it.
std::u16string FormatBankHeader(const BankImage::Bytes& bytes,
                                const std::array<std::u16string, kProgramsPerBank>& comments);

}  // namespace tarvik
