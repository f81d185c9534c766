// What a conversion tells whoever watches it: tarvik-cli derives its warnings
// and its summary from these events; the window watches nothing. Watching
// changes nothing in the conversion.
#pragma once

#include <string_view>

#include "conversion_mode.h"
#include "hex_record.h"
#include "line_reader.h"

namespace tarvik {

struct ConversionStart {
    std::u16string_view inputPath;
    std::u16string_view outputPath;
    ConversionMode mode;
    InputFacts input;  // encoding and mark
};

class ConversionObserver {
public:
    virtual ~ConversionObserver() = default;

    // Both files are open.
    virtual void OnStart(const ConversionStart&) {}
    // HEX mode, once a line: what the line is, and whether it became a row.
    virtual void OnHexLine(const HexLine&, bool /*converted*/) {}
    // Header mode, once a line: replaced by a declaration, or copied.
    virtual void OnHeaderLine(bool /*declaration*/) {}
    // One output text and the bytes it is written as, after the line event
    // of the line it belongs to.
    virtual void OnWrite(std::u16string_view /*text*/, std::string_view /*bytes*/) {}
    // The texts written since the current line began are taken back: its
    // first pieces were copied before "[]" turned up in it.
    virtual void OnTakeBack() {}
    // The input is read to its end and the last text is out: what the reading
    // found out about the whole input.
    virtual void OnEnd(const InputFacts&) {}
};

}  // namespace tarvik
