#include "file_report.h"

#include "dialect.h"
#include "path_parts.h"

namespace tarvik {

void FileReport::OnStart(const ConversionStart& start) {
    input_ = start.inputPath;
    output_ = start.outputPath;
    mode_ = start.mode;
    // An FV-1 source is no header: what the header checks would find in it
    // says nothing that this warning does not.
    source_ = assembling::DialectOfPath(input_).has_value();
    if (source_) log_.Add(WarningKind::AssemblerSource, 0);
}

void FileReport::OnHexLine(const HexLine& line, bool converted) {
    hex_.OnLine(line, converted, ++lines_);
}

void FileReport::OnHeaderLine(bool declaration) {
    ++lines_;
    header_.OnLine(declaration);
}

void FileReport::OnWrite(std::u16string_view text, std::string_view bytes) {
    written_.OnWrite(text, bytes, lines_);
}

void FileReport::OnEnd(const InputFacts& facts) {
    if (mode_ == ConversionMode::Hex) {
        hex_.OnEnd();
    } else if (!source_) {
        header_.OnEnd(facts, HasExtension(SplitPath(input_).extension, u".bin"));
    }
}

}  // namespace tarvik
