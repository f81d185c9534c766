#include "file_report.h"

#include "path_parts.h"

namespace tarvik {

void FileReport::OnStart(const ConversionStart& start) {
    input_ = start.inputPath;
    output_ = start.outputPath;
    mode_ = start.mode;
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
    } else {
        header_.OnEnd(facts, HasExtension(SplitPath(input_).extension, u".bin"));
    }
}

}  // namespace tarvik
