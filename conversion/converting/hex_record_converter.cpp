#include "hex_record_converter.h"

#include "header_format.h"
#include "hex_record.h"
#include "program_layout.h"

namespace tarvik {

namespace {

constexpr std::size_t kFirstDataPosition = 9;

// The row of the four two-character data pieces of the record, copied as they
// stand.
void WriteRow(std::u16string_view record, TextSink& out) {
    header_format::Row row;
    for (std::size_t i = 0; i < kInstructionBytes; ++i) {
        row.Set(i, record[kFirstDataPosition + 2 * i], record[kFirstDataPosition + 2 * i + 1]);
    }
    out.Write(row.text());
}

}  // namespace

void CHexRecordConverter::OnLine(std::u16string_view line, TextSink& out) {
    // Start-address records (types 03 and 05) share the length and byte count of
    // a data record, but their bytes are no part of the program image.
    const HexLine read = ReadHexLine(line);
    const bool row = read.IsRow();
    if (observer()) observer()->OnHexLine(read, row);
    if (!row) return;
    if (rows_ == 0) {
        out.Write(header_format::Declaration(0));
    } else if (rows_ % kInstructionsPerProgram == 0) {
        // The closing and the next declaration go out as one text.
        out.Write(std::u16string(header_format::kClosing) +
                  header_format::Declaration(rows_ / kInstructionsPerProgram));
    }
    WriteRow(line, out);
    ++rows_;
}

void CHexRecordConverter::OnEnd(TextSink& out) {
    out.Write(header_format::kClosing);
}

}  // namespace tarvik
