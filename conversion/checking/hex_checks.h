// HEX mode: records the converter skips, converted records that are damaged
// or out of address order, and files whose lines cannot be records at all.
#pragma once

#include <cstddef>
#include <cstdint>

#include "finding_log.h"
#include "hex_record.h"
#include "hex_record_stream.h"

namespace tarvik {

class HexChecks {
public:
    explicit HexChecks(FindingLog& log) : log_(log) {}

    void OnLine(const HexLine& line, bool converted, std::size_t number);
    void OnEnd();

    std::uint64_t rows() const { return rows_; }

private:
    void CheckSkipped(const HexItem& item, std::size_t number);
    void CheckConverted(const HexItem& item, std::size_t number);

    FindingLog& log_;
    HexRecordStream records_;
    std::uint64_t rows_ = 0;
    std::uint64_t next_ = 0;          // where the next converted record belongs
    bool haveAddress_ = false;        // next_ is known
    std::uint64_t nulLines_ = 0;      // lines holding NUL bytes
    std::uint64_t crLines_ = 0;       // lines holding a CR inside
    std::uint64_t otherLengths_ = 0;  // data records without 4 data bytes
    std::uint64_t afterEnd_ = 0;      // records after the end-of-file record
    std::size_t firstAfterEnd_ = 0;   // the line of the first of them
    std::size_t endLine_ = 0;         // the line of the end-of-file record
    std::size_t lastLine_ = 0;        // the last line read
    bool ended_ = false;              // an end-of-file record has been read
};

}  // namespace tarvik
