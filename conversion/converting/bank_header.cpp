/*
 * Writes the bank as C header text, one program after another. Each program gets a comment naming
 * the sources whose bytes went into it and how much of it is fill, then its declaration, one row
 * per instruction, and the closing. header_format gives the shape of each piece; BankImage
 * supplies the bytes, the sources and the count of filled bytes.
 */
#include "bank_header.h"

#include "header_format.h"

namespace tarvik {

namespace {

std::u16string DecimalText(std::size_t value) {
    const std::string digits = std::to_string(value);
    return {digits.begin(), digits.end()};
}

}  // namespace

std::u16string BankHeader(const BankImage& image) {
    namespace format = header_format;
    const std::u16string word = format::Word(image.fill());
    std::u16string text;
    for (std::size_t program = 0; program < kProgramsPerBank; ++program) {
        std::u16string comment = format::ArrayName(program) + u": ";
        const std::vector<std::u16string_view> sources = image.SourcesOf(program);
        for (std::size_t i = 0; i < sources.size(); ++i) {
            comment += (i == 0 ? u"from " : u", ");
            comment += sources[i];
        }
        const std::size_t filled = image.FilledBytesOf(program);
        // There are three cases: no source at all, some bytes filled, or none filled. For example,
        // sources that gave 400 of a program's 512 bytes produce the words "(112 bytes filled
        // with" followed by the fill word.
        if (sources.empty()) {
            comment += u"no data, filled with " + word;
        } else if (filled > 0) {
            comment += u" (" + DecimalText(filled) + u" bytes filled with " + word + u")";
        } else {
            comment += u" (all " + DecimalText(kProgramBytes) + u" bytes)";
        }
        text += format::Comment(comment);
        text += format::Declaration(program);
        for (std::size_t row = 0; row < kInstructionsPerProgram; ++row) {
            // Rows come from the flat bank: program 1, row 2 begins at 1 × kProgramBytes + 2 ×
            // kInstructionBytes.
            const std::size_t at = program * kProgramBytes + row * kInstructionBytes;
            format::Row line;
            for (std::size_t i = 0; i < kInstructionBytes; ++i) line.Set(i, image.bytes()[at + i]);
            text += line.text();
        }
        text += format::kClosing;
    }
    return text;
}

}  // namespace tarvik
