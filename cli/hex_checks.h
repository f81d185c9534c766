// HEX mode: records the converter skips, converted records that are damaged
// or out of address order, and files whose lines cannot be records at all.
#pragma once

#include <cstddef>
#include <cstdint>

#include "hex_record.h"
#include "warning_log.h"

namespace tarvik::cli {

class HexChecks {
public:
    explicit HexChecks(WarningLog& log) : log_(log) {}

    void OnLine(const HexLine& line, bool converted, std::size_t number);
    void OnEnd();

    std::uint64_t rows() const { return rows_; }

private:
    void CheckSkipped(const HexLine& line, std::size_t number);
    void CheckConverted(const HexLine& line, std::size_t number);

    WarningLog& log_;
    std::uint64_t rows_ = 0;
    std::uint64_t base_ = 0;          // from the last extended address record
    std::uint64_t next_ = 0;          // where the next converted record belongs
    bool haveAddress_ = false;        // next_ is known
    std::uint64_t nulLines_ = 0;      // lines holding NUL bytes
    std::uint64_t crLines_ = 0;       // lines holding a CR inside
    std::uint64_t otherLengths_ = 0;  // data records without 4 data bytes
};

}  // namespace tarvik::cli
