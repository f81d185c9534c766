// An Intel HEX file read record by record. The stream owns what a record
// means at its place in the file: the base address that extended address
// records set, and whether the end-of-file record has been passed. Bank mode
// places data by these addresses; tarvik-cli's checks compare them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "hex_record.h"

namespace tarvik {

struct HexItem {
    enum class Kind {
        Blank,             // nothing but blanks, or nothing at all
        NotARecord,        // text, or a line beginning with ':' that is no record
        BadAddressRecord,  // an extended address record without exactly 2 data bytes
        Data,              // data bytes; AddressOf() places them
        Address,           // an extended address record: a new base
        Start,             // a start-address record (type 03 or 05)
        End,               // the end-of-file record
        UnknownType,       // a record of a type Intel HEX does not know
    };

    Kind kind = Kind::Blank;
    const HexLine* read = nullptr;  // the line as the record reader reads it
    std::size_t line = 0;           // 1-based
    std::uint64_t base = 0;         // the base address in force for this record
    // Where the end-of-file record stood, once one has passed (0 before).
    // A record after it (afterEnd) usually means several files were joined.
    std::size_t endLine = 0;
    bool afterEnd = false;

    // The address of the i-th data byte: the record's 16-bit address counts
    // on from the base and wraps within its 64 KB, as Intel HEX defines it.
    std::uint64_t AddressOf(std::size_t i) const {
        return base + ((std::uint64_t{read->address} + i) & 0xFFFF);
    }
};

class HexRecordStream {
public:
    // The next line, as the record reader read it. The item refers to read.
    HexItem Take(const HexLine& read);

    // The next line, read here; the item refers to the stream's copy, valid
    // until the next call.
    HexItem Read(std::u16string_view line);

private:
    HexLine current_;
    std::size_t line_ = 0;
    std::uint64_t base_ = 0;
    std::size_t endLine_ = 0;  // 0 until the end-of-file record
};

}  // namespace tarvik
