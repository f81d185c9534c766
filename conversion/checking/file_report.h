// What a front end learns of one file while it is converted: the warnings and
// what was made. It watches the conversion and changes nothing in it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "conversion_observer.h"
#include "finding_log.h"
#include "header_checks.h"
#include "hex_checks.h"
#include "written_line_check.h"

namespace tarvik {

class FileReport final : public ConversionObserver {
public:
    // encoder: the one the header is written with.
    explicit FileReport(NarrowEncoder& encoder)
        : written_(log_, encoder), hex_(log_), header_(log_) {}

    void OnStart(const ConversionStart& start) override;
    void OnHexLine(const HexLine& line, bool converted) override;
    void OnHeaderLine(bool declaration) override;
    void OnWrite(std::u16string_view text, std::string_view bytes) override;
    void OnTakeBack() override { written_.TakeBack(); }
    void OnEnd(const InputFacts& facts) override;

    const FindingLog& findings() const { return log_; }

    // What the conversion made: its mode, the rows written (HEX mode), the
    // declarations replaced (header mode) and the lines read.
    ConversionMode mode() const { return mode_; }
    const std::u16string& input() const { return input_; }
    const std::u16string& output() const { return output_; }
    std::uint64_t rows() const { return hex_.rows(); }
    std::uint64_t declarations() const { return header_.declarations(); }
    std::size_t lines() const { return lines_; }

private:
    FindingLog log_;
    WrittenLineCheck written_;
    HexChecks hex_;
    HeaderChecks header_;
    std::u16string input_, output_;
    ConversionMode mode_ = ConversionMode::Hex;
    bool source_ = false;  // an FV-1 source, .spn or .asm
    std::size_t lines_ = 0;
};

}  // namespace tarvik
