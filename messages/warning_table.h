// Every kind of warning tarvik-cli gives, with its words in both languages.
// The help text and the README list the same kinds with the same summaries.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "language.h"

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
    // Header mode
    NoMarkSingleByte,  // no byte-order mark, and the bytes look like single-byte text
    NoMarkUtf8,        // no byte-order mark, and the bytes look like UTF-8
    NoMarkUtf16Be,     // no byte-order mark, and the bytes look like UTF-16BE
    HeaderCrLineEnds,  // CR alone as line end: one line holds several
    // The written header
    BackslashDoubleByte,  // a line ends in a double-byte character ending in 0x5C
    BackslashCharacter,   // a line ends in a character written as the byte 0x5C
    Trigraph,             // a line ends in the trigraph for a backslash
    Count,                // not a kind: how many there are
};
inline constexpr std::size_t kWarningKinds = static_cast<std::size_t>(WarningKind::Count);

struct WarningEntry {
    bool once;        // said at most once a file: needs no "more" form
    Wording text;     // the warning; "{N}" stand for its values
    Wording more;     // "N more ..." after the shown ones: {0} more, {1} in all
    Wording summary;  // what --help and the README say of the kind
};

const WarningEntry& WarningOf(WarningKind kind);

// The parts some warnings are made of.
inline constexpr Wording kAddressGap{u"a gap of {0|byte|bytes}", u"{0}バイトの飛び"};
inline constexpr Wording kAddressBack{u"{0|byte|bytes} back", u"{0}バイト戻り"};

}  // namespace tarvik
