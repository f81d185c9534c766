/*
 * Turns FV-1 source lines into a Program by handing a LineSource and the dialect's Rules to
 * AssembleLines. Text held in memory goes through TextLines, and a file goes through FileLines
 * built on LineReader. AssembleStatement takes the same path for a single statement, passing its
 * index and the label lookup, and keeps the result only when it is exactly one instruction with no
 * error. DialectOfPath picks the rules from the file's extension.
 */
#include "assembler.h"

#include <algorithm>

#include "find_unit.h"
#include "line_reader.h"
#include "path_parts.h"
#include "statements.h"

namespace tarvik::assembling {

namespace {

// Text held whole, split at LF; a CR before the LF goes with it, and the
// assembler splits at any other CR.
class TextLines final : public LineSource {
public:
    explicit TextLines(std::u16string_view text) : text_(text) {}

    // Once the last piece, the one with no LF after it, is returned, done_ ends the lines; if that
    // piece is empty, as after a trailing LF, it is not a line, so "a\nb\n" gives "a", "b", then
    // false.
    bool Next(std::u16string_view& line) override {
        if (done_) return false;
        const std::size_t end = FindUnit(text_, u'\n');
        if (end == std::u16string_view::npos) {
            done_ = true;
            line = text_;
            return !line.empty();
        }
        line = text_.substr(0, end);
        // Only a CR standing just before the LF is dropped; any other CR stays in the line.
        if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
        text_.remove_prefix(end + 1);
        return true;
    }

private:
    std::u16string_view text_;
    bool done_ = false;
};

class FileLines final : public LineSource {
public:
    explicit FileLines(std::unique_ptr<ByteReader> file)
        : reader_(std::move(file), ConversionMode::Header) {
        reader_.ReadSource();
        reader_.Start();
    }

    bool Next(std::u16string_view& line) override { return reader_.ReadLine(line); }

private:
    LineReader reader_;
};

}  // namespace

std::optional<Dialect> DialectOfPath(std::u16string_view path) {
    const std::u16string extension = SplitPath(path).extension;
    if (HasExtension(extension, u".spn")) return Dialect::SpinAsm;
    if (HasExtension(extension, u".asm")) return Dialect::Asfv1;
    return std::nullopt;
}

bool Program::ok() const {
    // Warnings never make a program fail; only a diagnostic of Error severity does.
    return std::none_of(diagnostics.begin(), diagnostics.end(), [](const Diagnostic& diagnostic) {
        return diagnostic.severity == Severity::Error;
    });
}

Program Assemble(LineSource& lines, Dialect dialect) {
    return AssembleLines(lines, RulesOf(dialect), {});
}

Program AssembleText(std::u16string_view text, Dialect dialect) {
    TextLines lines(text);
    return Assemble(lines, dialect);
}

Program AssembleFile(std::unique_ptr<ByteReader> file, Dialect dialect) {
    FileLines lines(std::move(file));
    return Assemble(lines, dialect);
}

std::optional<std::uint32_t> AssembleStatement(std::u16string_view statement, std::size_t index,
                                               Dialect dialect, const TargetIndex& targets) {
    // A statement with LF or CR in it would be split into several lines, so it is refused before
    // it is assembled.
    if (FindUnit(statement, u'\n') != std::u16string_view::npos ||
        FindUnit(statement, u'\r') != std::u16string_view::npos) {
        return std::nullopt;
    }
    TextLines lines(statement);
    const Program program = AssembleLines(lines, RulesOf(dialect), {index, &targets});
    // Any error, or a count other than one instruction, gives nothing; otherwise the word is the
    // first of the program.
    if (!program.ok() || program.instructions != 1) return std::nullopt;
    return program.words[0];
}

}  // namespace tarvik::assembling
