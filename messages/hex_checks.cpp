/*
 * Checks the lines of a hex input as they are read and records warnings in log_. OnLine has
 * records_.Take sort each line into a HexItem, notes the first line after the end record, and
 * hands the item to CheckConverted or CheckSkipped depending on whether the line became a row.
 * Counts of rows, NUL lines, CR lines and other-length data lines build up in members until OnEnd
 * reports the totals. CheckConverted keeps in next_ the address the next row should have, once a
 * first record has set haveAddress_. OnEnd belongs after the last OnLine, since its counts are
 * only final then.
 */
#include "hex_checks.h"

#include "message_format.h"
#include "program_layout.h"

namespace tarvik {

namespace {

std::u16string Address(std::uint64_t address) {
    // Four digits up to 0xFFFF and eight above, so 0x20 shows as 0x0020 and 0x12345 as 0x00012345.
    return Hex(address, address > 0xFFFF ? 8 : 4);
}

}  // namespace

void HexChecks::OnLine(const HexLine& line, bool converted, std::size_t number) {
    const HexItem item = records_.Take(line);
    // The post-increment makes the test true only for the first such line, so firstAfterEnd_ and
    // endLine_ keep the first while afterEnd_ counts them all.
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
    // The early returns give a skipped line at most one finding: a line with both a NUL and a CR
    // counts only as a NUL line.
    if (line.holdsNul) {
        ++nulLines_;
        return;
    }
    if (line.holdsCr) {
        ++crLines_;
        return;
    }
    if (line.rowShape) {  // a row but for what stands around it
        log_.Warn(line.surround == HexLine::Surround::Utf8Mark ? WarningKind::MarkBeforeRecord
                                                               : WarningKind::Blanks,
                  number);
        return;
    }
    switch (item.kind) {
        case HexItem::Kind::NotARecord:
            if (line.shape == HexLine::Shape::Malformed) log_.Warn(WarningKind::Malformed, number);
            break;
        case HexItem::Kind::BadAddressRecord:
            log_.Warn(WarningKind::Malformed, number);
            break;
        // A data record that did not become a row counts in otherLengths_, which lets OnEnd choose
        // NoRowsButOthers over NoRows.
        case HexItem::Kind::Data:
            ++otherLengths_;
            log_.Warn(WarningKind::OtherByteCount, number, {line.count});
            break;
        case HexItem::Kind::Start:
            // substr(2) drops the "0x", so type 5 is shown as "05".
            log_.Warn(WarningKind::StartAddress, number, {Hex(line.type, 2).substr(2)});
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
        log_.Warn(WarningKind::NotHex, number);
        // With an address known, the line still moves next_ on, so the record after it is compared
        // as if this line had had its address.
        if (haveAddress_) next_ += kInstructionBytes;  // it takes the place of a row all the same
        return;
    }
    if (!line.checksumValid) {
        log_.Warn(WarningKind::Checksum, number,
                  {Hex(line.checksum, 2), Hex(line.expectedChecksum, 2)});
    }
    const std::uint64_t address = item.AddressOf(0);
    if (haveAddress_ && address != next_) {
        const bool gap = address > next_;
        // The distance is taken the larger minus the smaller so the unsigned value cannot wrap:
        // with next_ 0x10, address 0x18 is a gap of 8 and address 0x08 is 8 back.
        const std::uint64_t distance = gap ? address - next_ : next_ - address;
        log_.Warn(WarningKind::Address, number,
                  {Address(address), Address(next_),
                   log_.Words(gap ? kAddressGap : kAddressBack, {distance})});
    }
    // next_ follows this record even after a mismatch, so one jump warns once and not on every row
    // after it.
    next_ = address + kInstructionBytes;
    haveAddress_ = true;
}

void HexChecks::OnEnd() {
    if (rows_ == 0) {
        log_.Warn(otherLengths_ > 0 ? WarningKind::NoRowsButOthers : WarningKind::NoRows, 0);
    }
    if (nulLines_ > 0) log_.Warn(WarningKind::NulBytes, 0, {nulLines_});
    if (crLines_ > 0) log_.Warn(WarningKind::HexCrLineEnds, 0, {crLines_});
    if (afterEnd_ > 0)
        log_.Warn(WarningKind::RecordsAfterEnd, firstAfterEnd_, {afterEnd_, endLine_});
}

}  // namespace tarvik
