/*
 * Checks HEX-mode input line by line. Each line goes through the record stream, which classifies
 * it, and then to one of two checks, depending on whether the converter turned it into a row.
 * Skipped lines become warnings or counters; converted lines are checked for their checksum and
 * for address order against next_. The counts and end-record state gathered over the lines are
 * reported once by OnEnd, which belongs after the last OnLine.
 */
#include "hex_checks.h"

#include "program_layout.h"

namespace tarvik {

void HexChecks::OnLine(const HexLine& line, bool converted, std::size_t number) {
    const HexItem item = records_.Take(line);
    lastLine_ = number;
    ended_ = ended_ || item.kind == HexItem::Kind::End;
    // afterEnd_++ == 0 holds only for the first record after the end record, so firstAfterEnd_ and
    // endLine_ keep that first one's lines while the counter goes on counting.
    if (item.afterEnd && afterEnd_++ == 0) {
        firstAfterEnd_ = number;
        endLine_ = item.endLine;
    }
    if (converted) {
        CheckConverted(item, number);
    } else {
        CheckSkipped(item, number);
    }
}

void HexChecks::CheckSkipped(const HexItem& item, std::size_t number) {
    const HexLine& line = *item.read;
    // NUL and CR lines are only counted here and reported once, with their count, at the end; none
    // of the checks below runs for them.
    if (line.holdsNul) {
        ++nulLines_;
        return;
    }
    if (line.holdsCr) {
        ++crLines_;
        return;
    }
    if (line.rowShape) {  // a row but for what stands around it
        log_.Add(line.surround == HexLine::Surround::Utf8Mark ? WarningKind::MarkBeforeRecord
                                                              : WarningKind::Blanks,
                 number);
        return;
    }
    switch (item.kind) {
        case HexItem::Kind::NotARecord:
            if (line.shape == HexLine::Shape::Malformed) log_.Add(WarningKind::Malformed, number);
            break;
        case HexItem::Kind::BadAddressRecord:
            log_.Add(WarningKind::Malformed, number);
            break;
        case HexItem::Kind::Data:
            ++otherLengths_;
            log_.Add(WarningKind::OtherByteCount, number, {std::uint64_t{line.count}});
            break;
        case HexItem::Kind::Start:
            log_.Add(WarningKind::StartAddress, number, {RecordType{line.type}});
            break;
        case HexItem::Kind::Blank:
        case HexItem::Kind::Address:
        case HexItem::Kind::End:
        case HexItem::Kind::UnknownType:
            break;
    }
}

void HexChecks::CheckConverted(const HexItem& item, std::size_t number) {
    const HexLine& line = *item.read;
    ++rows_;
    if (!line.IsRecord()) {
        log_.Add(WarningKind::NotHex, number);
        // Advancing next_ keeps the following record from being reported as misplaced: after a row
        // at 0x100, the next is still expected one instruction further on, with or without a bad
        // line between.
        if (haveAddress_) next_ += kInstructionBytes;  // it takes the place of a row all the same
        return;
    }
    if (!line.checksumValid) {
        log_.Add(WarningKind::Checksum, number,
                 {ByteValue{line.checksum}, ByteValue{line.expectedChecksum}});
    }
    // Only the first data byte's address matters, since each converted row is one instruction of
    // kInstructionBytes bytes.
    const std::uint64_t address = item.AddressOf(0);
    if (haveAddress_ && address != next_) {
        // Example with next_ at 0x10: a record at 0x18 is a gap of 8, and one at 0x08 is a step
        // back of 8.
        const bool gap = address > next_;
        const std::uint64_t distance = gap ? address - next_ : next_ - address;
        log_.Add(WarningKind::Address, number,
                 {RecordAddress{address}, RecordAddress{next_}, AddressStep{gap, distance}});
    }
    // The expectation follows the record actually read, not the one expected, so one misplaced
    // record draws one warning rather than one for every record after it.
    next_ = address + kInstructionBytes;
    haveAddress_ = true;
}

void HexChecks::OnEnd() {
    if (rows_ == 0) {
        // With no rows, the warning says whether data records of other lengths were seen, since
        // those were skipped rather than absent.
        log_.Add(otherLengths_ > 0 ? WarningKind::NoRowsButOthers : WarningKind::NoRows, 0);
    }
    if (nulLines_ > 0) log_.Add(WarningKind::NulBytes, 0, {nulLines_});
    if (crLines_ > 0) log_.Add(WarningKind::HexCrLineEnds, 0, {crLines_});
    if (afterEnd_ > 0)
        log_.Add(WarningKind::RecordsAfterEnd, firstAfterEnd_,
                 {afterEnd_, std::uint64_t{endLine_}});
    // A file of no rows says so already; one with rows and no end was cut.
    if (rows_ > 0 && !ended_) log_.Add(WarningKind::NoEndRecord, 0, {std::uint64_t{lastLine_}});
}

}  // namespace tarvik
