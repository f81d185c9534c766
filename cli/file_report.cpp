/*
 * Gathers the facts of one conversion. OnStart keeps the paths and the mode, each HEX or header
 * line advances one shared line counter before it goes to hex_ or header_, and each write goes to
 * written_ with that counter. OnEnd finishes only the checker the mode chose, and Summary reads
 * the counts afterwards.
 */
#include "file_report.h"

#include "console.h"
#include "messages.h"
#include "program_layout.h"

namespace tarvik::cli {

void FileReport::OnStart(const ConversionStart& start) {
    input_ = start.inputPath;
    output_ = start.outputPath;
    mode_ = start.mode;
}

void FileReport::OnHexLine(const HexLine& line, bool converted) {
    // The pre-increment makes numbering 1-based: the first line is passed as 1.
    hex_.OnLine(line, converted, ++lines_);
}

void FileReport::OnHeaderLine(bool declaration) {
    ++lines_;
    header_.OnLine(declaration);
}

void FileReport::OnWrite(std::u16string_view text, std::string_view bytes) {
    // lines_ is the number of the last line read, so a write is charged to that line.
    written_.OnWrite(text, bytes, lines_);
}

void FileReport::OnEnd(const InputFacts& facts) {
    if (mode_ == ConversionMode::Hex) {
        hex_.OnEnd();
    } else {
        header_.OnEnd(facts);
    }
}

std::u16string FileReport::Summary(Language language) const {
    if (mode_ == ConversionMode::Hex) {
        const std::uint64_t rows = hex_.rows();
        // Rounds up: with R rows per program, R + 1 rows give 2 arrays, and 0 rows give 0.
        const std::uint64_t arrays = (rows + kInstructionsPerProgram - 1) / kInstructionsPerProgram;
        return Say(language, Message::HexSummary,
                   {ShownName(input_), ShownName(output_), arrays, rows});
    }
    return Say(language, Message::HeaderSummary,
               {ShownName(input_), ShownName(output_), header_.declarations(), lines_});
}

}  // namespace tarvik::cli
