// FV-1 assembler sources into the chip's 128 words, by SpinASM's rules or
// asfv1's: one program a source, every mistake of it reported where it
// stands, and the words after the last instruction the no-op 00000011.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostic.h"
#include "dialect.h"
#include "file_io.h"
#include "program_layout.h"

namespace tarvik::assembling {

// The lines of a source, one at a time; a line is valid until the next call.
class LineSource {
public:
    virtual ~LineSource() = default;
    virtual bool Next(std::u16string_view& line) = 0;
};

struct Program {
    // The words in order; after the last instruction, the no-op.
    std::array<std::uint32_t, kInstructionsPerProgram> words{};
    std::size_t instructions = 0;
    // The source line of each instruction.
    std::vector<std::size_t> lines;
    // Every error and warning, in the order of their places.
    std::vector<Diagnostic> diagnostics;

    bool ok() const;
};

// The no-op the program is filled with: SKP 0,0.
inline constexpr std::uint32_t kNoOperationWord = 0x00000011;

Program Assemble(LineSource& lines, Dialect dialect);

// A source held as text; lines end at LF, CR LF or CR.
Program AssembleText(std::u16string_view text, Dialect dialect);

// A source file, decoded as FV-1 sources are saved: UTF-16 behind its
// byte-order mark, UTF-16LE without one where its first or second byte is
// NUL, UTF-8 otherwise (a mark or not). Throws FileError when a read fails.
Program AssembleFile(std::unique_ptr<ByteReader> file, Dialect dialect);

// Where a listing's labels stand: the index of the instruction a label names.
using TargetIndex = std::function<std::optional<std::size_t>(std::u16string_view label)>;

// One instruction as a listing writes it, standing at `index`: its word, or
// nothing where the text is not one instruction that assembles without an
// error.
std::optional<std::uint32_t> AssembleStatement(std::u16string_view statement, std::size_t index,
                                               Dialect dialect, const TargetIndex& targets);

}  // namespace tarvik::assembling
