#include "hex_record_converter.h"

#include "hex_record.h"
#include "program_layout.h"

namespace tarvik {

namespace {

constexpr std::size_t kFirstDataPosition = 9;

// "0x%s,0x%s,0x%s,0x%s," CR LF with the four two-character data pieces of the
// record, copied as they stand.
void WriteRow(std::u16string_view record, TextSink& out) {
    char16_t row[] = u"0x__,0x__,0x__,0x__,\r\n";
    for (std::size_t i = 0; i < kInstructionBytes; ++i) {
        row[2 + 5 * i] = record[kFirstDataPosition + 2 * i];
        row[3 + 5 * i] = record[kFirstDataPosition + 2 * i + 1];
    }
    out.Write(std::u16string_view(row, std::size(row) - 1));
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
        out.Write(FormatArrayOpening(0));
    } else if (rows_ % kInstructionsPerProgram == 0) {
        out.Write(u"};\r\n" +
                  FormatArrayOpening(static_cast<unsigned>(rows_ / kInstructionsPerProgram)));
    }
    WriteRow(line, out);
    ++rows_;
}

void CHexRecordConverter::OnEnd(TextSink& out) {
    out.Write(u"};\r\n");
}

}  // namespace tarvik
