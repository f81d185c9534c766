/*
 * Gives each line of an Intel HEX file its meaning at its place in the file. Take numbers lines
 * from 1 and classifies records by type. It carries the base set by the last extended address
 * record into later items and remembers the first end-of-file line. Read parses into current_ and
 * then calls Take.
 */
#include "hex_record_stream.h"

namespace tarvik {

namespace {

// The classification of a record by its type alone.
HexItem::Kind KindOf(const HexLine& read) {
    switch (read.type) {
        case hex_type::kData:
            return HexItem::Kind::Data;
        case hex_type::kEndOfFile:
            return HexItem::Kind::End;
        case hex_type::kExtendedSegmentAddress:
        case hex_type::kExtendedLinearAddress:
            // The base is the value of exactly two data bytes; any other
            // length leaves it undefined.
            return read.count == 2 ? HexItem::Kind::Address : HexItem::Kind::BadAddressRecord;
        case hex_type::kStartSegmentAddress:
        case hex_type::kStartLinearAddress:
            return HexItem::Kind::Start;
        default:
            return HexItem::Kind::UnknownType;
    }
}

}  // namespace

HexItem HexRecordStream::Take(const HexLine& read) {
    HexItem item;
    item.read = &read;
    item.line = ++line_;
    item.endLine = endLine_;
    if (!read.IsRecord()) {
        item.kind = read.blank ? HexItem::Kind::Blank : HexItem::Kind::NotARecord;
        return item;
    }
    item.kind = KindOf(read);
    item.afterEnd = endLine_ != 0;
    if (item.kind == HexItem::Kind::Address) {
        // A linear record with data 00 01 gives base 0x10000, and a segment record with 10 00
        // gives 0x1000 << 4, also 0x10000.
        const std::uint64_t value = std::uint64_t{read.data[0]} << 8 | read.data[1];
        base_ = read.type == hex_type::kExtendedSegmentAddress ? value << 4 : value << 16;
    } else if (item.kind == HexItem::Kind::End && endLine_ == 0) {
        // Only the first end-of-file record is remembered; later records, a second end record
        // included, get afterEnd.
        endLine_ = item.line;
    }
    item.base = base_;
    return item;
}

HexItem HexRecordStream::Read(std::u16string_view line) {
    current_ = ReadHexLine(line);
    return Take(current_);
}

}  // namespace tarvik
