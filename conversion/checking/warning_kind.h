// Every kind of warning a conversion draws: what the checkers find in an
// input and in the header written from it. The words for each live with the
// front ends' tables.
#pragma once

#include <cstddef>

namespace tarvik {

enum class WarningKind {
    // HEX mode
    NoRows,            // no 4-byte data record: the header holds no array
    NoRowsButOthers,   // the same, where records of other lengths were seen
    NulBytes,          // NUL bytes: text saved as UTF-16
    HexCrLineEnds,     // CR alone as line end
    OtherByteCount,    // data record without 4 data bytes, skipped
    Blanks,            // 4-byte data record with blanks around it, skipped
    MarkBeforeRecord,  // 4-byte data record behind a UTF-8 byte-order mark, skipped
    StartAddress,      // start-address record, skipped
    Malformed,         // line beginning with ':' that is no valid record
    NotHex,            // converted record with characters that are no hexadecimal digits
    Checksum,          // converted record whose checksum does not match
    Address,           // converted record not at the address after the last one
    RecordsAfterEnd,   // records after the end-of-file record: files joined into one
    NoEndRecord,       // no end-of-file record at all: the file was probably cut short
    // Header mode
    NoMarkSingleByte,  // no byte-order mark, and the bytes look like single-byte text
    NoMarkUtf8,        // no byte-order mark, and the bytes look like UTF-8
    NoMarkUtf16Be,     // no byte-order mark, and the bytes look like UTF-16BE
    NoDeclaration,     // no line holds "[]": the output holds no array
    ProgramImage,      // a .bin converted as a header: bank mode reads it as an image
    NotText,           // a file that is no text (control characters) converted as a header
    HeaderCrLineEnds,  // CR alone as line end: one line holds several
    // The written header
    BackslashDoubleByte,  // a line ends in a double-byte character ending in 0x5C
    BackslashCharacter,   // a line ends in a character written as the byte 0x5C
    Trigraph,             // a line ends in the trigraph for a backslash
    // Either mode
    AssemblerSource,  // an FV-1 source (.spn, .asm): copied as text; bank mode assembles it
    Count,                // not a kind: how many there are
};
inline constexpr std::size_t kWarningKinds = static_cast<std::size_t>(WarningKind::Count);

}  // namespace tarvik
