// Why a file cannot go into a bank, one kind each with what its words need,
// and where in the file the problem is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "diagnostic.h"
#include "failure.h"

namespace tarvik {

// A place in a source: its path as given, and the 1-based line of a .hex or
// .h file, or 0 for the file as a whole.
struct BankPlace {
    std::u16string file;
    std::size_t line = 0;
    bool operator==(const BankPlace&) const = default;
};

// Why a source cannot go into the bank: one kind each, with what its words
// need.
namespace bank_error {
struct UnknownFileKind {  // neither .hex, .bin, .h, .spn nor .asm
    BankPlace place;
    bool operator==(const UnknownFileKind&) const = default;
};
struct NotOpened {
    BankPlace place;
    Cause cause;
    bool operator==(const NotOpened&) const = default;
};
struct ReadFailed {
    BankPlace place;
    Cause cause;
    bool operator==(const ReadFailed&) const = default;
};
struct NotARecord {  // a line that does not begin with ':'
    BankPlace place;
    bool operator==(const NotARecord&) const = default;
};
struct BadCharacter {  // a character of a HEX file is one of its bytes
    BankPlace place;
    char16_t character;
    std::size_t column;  // 1-based
    bool operator==(const BadCharacter&) const = default;
};
struct OddDigitCount {
    BankPlace place;
    bool operator==(const OddDigitCount&) const = default;
};
struct TooShort {  // too short for count, address, type and checksum
    BankPlace place;
    bool operator==(const TooShort&) const = default;
};
struct CountMismatch {
    BankPlace place;
    std::size_t count;  // what the byte count says
    std::size_t held;   // the data bytes the line holds
    bool operator==(const CountMismatch&) const = default;
};
struct LineTooLong {  // longer than any record
    BankPlace place;
    bool operator==(const LineTooLong&) const = default;
};
struct BadAddressRecord {  // an extended address record without 2 data bytes
    BankPlace place;
    std::size_t dataBytes;
    bool operator==(const BadAddressRecord&) const = default;
};
struct RecordAfterEnd {  // usually files joined into one
    BankPlace place;
    std::size_t endLine;  // where the end-of-file record stood
    bool operator==(const RecordAfterEnd&) const = default;
};
struct BadChecksum {
    BankPlace place;
    std::uint8_t checksum;
    std::uint8_t expected;  // what the record's bytes need
    bool operator==(const BadChecksum&) const = default;
};
struct UnknownType {
    BankPlace place;
    std::uint8_t type;
    bool operator==(const UnknownType&) const = default;
};
struct BeyondBank {  // after extended addresses
    BankPlace place;
    std::uint64_t address;
    bool operator==(const BeyondBank&) const = default;
};
struct TooLarge {  // a .bin larger than its room
    BankPlace place;
    std::uint64_t size;  // read no further than one byte beyond the bank
    std::uint64_t room;
    bool operator==(const TooLarge&) const = default;
};
struct SourceTooLarge {  // a file of more than kMaxSourceBytes
    BankPlace place;
    std::uint64_t limit;
    bool operator==(const SourceTooLarge&) const = default;
};
struct SpansPrograms {  // a --slot file whose data lies in two 512-byte blocks
    BankPlace place;
    unsigned slot;
    std::uint64_t low, high;  // the lowest and the highest address so far
    bool operator==(const SpansPrograms&) const = default;
};
struct Conflict {  // two values for one byte
    BankPlace place;
    std::uint64_t address;
    std::uint8_t byte;
    std::uint8_t earlier;  // the value given first, at `at`
    BankPlace at;
    bool operator==(const Conflict&) const = default;
};
struct NoData {  // the source gives no byte of program data
    BankPlace place;
    bool operator==(const NoData&) const = default;
};
struct NoProgram {  // the source gives data, but none of the program asked for
    BankPlace place;
    unsigned program;
    bool operator==(const NoProgram&) const = default;
};
// A header's problems. An array's place is the line its declaration begins.
struct ArraySize {  // an array of another size than a program's 512 bytes
    BankPlace place;
    std::size_t bytes;
    bool operator==(const ArraySize&) const = default;
};
struct TooManyArrays {  // a ninth array
    BankPlace place;
    bool operator==(const TooManyArrays&) const = default;
};
struct NotAByte {  // no value from 0 to 255 where one belongs
    BankPlace place;
    std::u16string value;  // as it stands, shortened
    bool operator==(const NotAByte&) const = default;
};
struct UnclosedArray {  // the file ends inside this array
    BankPlace place;
    bool operator==(const UnclosedArray&) const = default;
};
struct UnclosedComment {  // the file ends inside the comment begun here
    BankPlace place;
    bool operator==(const UnclosedComment&) const = default;
};
// An FV-1 source's problems.
struct NotAssembled {  // every error of the source, and its warnings
    BankPlace place;
    std::vector<assembling::Diagnostic> diagnostics;
    bool operator==(const NotAssembled&) const = default;
};
struct NoSlotFree {  // every slot holds another FILE's data, or another source
    BankPlace place;
    bool operator==(const NoSlotFree&) const = default;
};
}  // namespace bank_error

using BankError =
    std::variant<bank_error::UnknownFileKind, bank_error::NotOpened, bank_error::ReadFailed,
                 bank_error::NotARecord, bank_error::BadCharacter, bank_error::OddDigitCount,
                 bank_error::TooShort, bank_error::CountMismatch, bank_error::LineTooLong,
                 bank_error::BadAddressRecord, bank_error::RecordAfterEnd, bank_error::BadChecksum,
                 bank_error::UnknownType, bank_error::BeyondBank, bank_error::TooLarge,
                 bank_error::SpansPrograms, bank_error::Conflict, bank_error::NoData,
                 bank_error::NoProgram, bank_error::ArraySize, bank_error::TooManyArrays,
                 bank_error::NotAByte, bank_error::UnclosedArray, bank_error::UnclosedComment,
                 bank_error::SourceTooLarge, bank_error::NotAssembled, bank_error::NoSlotFree>;

// Where the problem is.
const BankPlace& PlaceOf(const BankError& error);

}  // namespace tarvik
