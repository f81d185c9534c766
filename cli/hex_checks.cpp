/*
 * Watches a HEX input line by line for what was probably not meant. OnLine gets every line in file
 * order, with its number and whether the converter turned it into a row. Skipped lines go to
 * CheckSkipped and converted ones to CheckConverted, and OnEnd, called once after the last line,
 * reports what only the whole file shows. Extended address records among the skipped lines set
 * base_, which is added to each later converted record's address. next_ holds where the following
 * row should begin.
 */
#include "hex_checks.h"

#include "message_format.h"
#include "program_layout.h"

namespace tarvik::cli {

namespace {

std::u16string Address(std::uint64_t address) {
    // Uses four hex digits up to 0xFFFF and eight above, so 0x10000 shows in eight.
    return Hex(address, address > 0xFFFF ? 8 : 4);
}

}  // namespace

void HexChecks::OnLine(const HexLine& line, bool converted, std::size_t number) {
    if (converted) {
        CheckConverted(line, number);
    } else {
        CheckSkipped(line, number);
    }
}

void HexChecks::CheckSkipped(const HexLine& line, std::size_t number) {
    // A line with a NUL or an inner CR is only counted, reported once in OnEnd, and gets no other
    // check.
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
    if (line.shape == HexLine::Shape::Malformed) log_.Warn(WarningKind::Malformed, number);
    if (!line.IsRecord()) return;
    switch (line.type) {
        case hex_type::kData:
            ++otherLengths_;
            log_.Warn(WarningKind::OtherByteCount, number, {line.count});
            break;
        case hex_type::kExtendedSegmentAddress:
            // The segment base is the word times 16: 0x1000 gives 0x10000.
            if (line.count == 2) base_ = std::uint64_t{line.Word()} << 4;
            break;
        case hex_type::kExtendedLinearAddress:
            if (line.count == 2) base_ = std::uint64_t{line.Word()} << 16;
            break;
        case hex_type::kStartSegmentAddress:
        case hex_type::kStartLinearAddress:
            log_.Warn(WarningKind::StartAddress, number, {Hex(line.type, 2).substr(2)});
            break;
        default:
            break;
    }
}

void HexChecks::CheckConverted(const HexLine& line, std::size_t number) {
    ++rows_;
    if (!line.IsRecord()) {
        log_.Warn(WarningKind::NotHex, number);
        if (haveAddress_) next_ += kInstructionBytes;  // it takes the place of a row all the same
        return;
    }
    if (!line.checksumValid) {
        log_.Warn(WarningKind::Checksum, number,
                  {Hex(line.checksum, 2), Hex(line.expectedChecksum, 2)});
    }
    const std::uint64_t address = base_ + line.address;
    // The first converted record only sets next_. With next_ at 0x0008, a record at 0x0010 is a
    // gap of 8.
    if (haveAddress_ && address != next_) {
        const bool gap = address > next_;
        const std::uint64_t distance = gap ? address - next_ : next_ - address;
        log_.Warn(WarningKind::Address, number,
                  {Address(address), Address(next_),
                   log_.Words(gap ? kAddressGap : kAddressBack, {distance})});
    }
    next_ = address + kInstructionBytes;
    haveAddress_ = true;
}

void HexChecks::OnEnd() {
    if (rows_ == 0) {
        log_.Warn(otherLengths_ > 0 ? WarningKind::NoRowsButOthers : WarningKind::NoRows, 0);
    }
    if (nulLines_ > 0) log_.Warn(WarningKind::NulBytes, 0, {nulLines_});
    if (crLines_ > 0) log_.Warn(WarningKind::HexCrLineEnds, 0, {crLines_});
}

}  // namespace tarvik::cli
