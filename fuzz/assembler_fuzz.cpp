// Any bytes as an FV-1 source, under both rule sets. Properties: the same
// program from reads of any size; a program with no error or errors, never
// a crash or a hang; every diagnostic has its words in both languages, in
// the order of its place and at a line the source has; a program without
// error, listed and assembled again under either rule set, gives its words.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "assembler.h"
#include "assembly_words.h"
#include "fuzz_support.h"
#include "program_listing.h"

namespace {

using namespace tarvik;
using namespace tarvik::assembling;
using fuzz::Check;

Program FromBytes(std::string_view bytes, Dialect dialect, std::vector<std::size_t> steps) {
    return AssembleFile(std::make_unique<fuzz::MemoryReader>(bytes, std::move(steps)), dialect);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::size_t lines = 1;
    for (const char c : bytes) lines += c == '\n' || c == '\r' || c == '\0';
    for (const Dialect dialect : {Dialect::Asfv1, Dialect::SpinAsm}) {
        const Program program = FromBytes(bytes, dialect, {});
        const Program stepped = FromBytes(bytes, dialect, {1, 7, 3});
        Check(stepped.words == program.words && stepped.diagnostics == program.diagnostics,
              "the reads' sizes change nothing");
        std::size_t line = 0, column = 0;
        for (const Diagnostic& diagnostic : program.diagnostics) {
            Check(diagnostic.line >= 1 && diagnostic.line <= lines && diagnostic.column >= 1,
                  "a diagnostic stands at a place of the source");
            Check(diagnostic.line > line || (diagnostic.line == line && diagnostic.column >= column),
                  "diagnostics in the order of their places");
            line = diagnostic.line;
            column = diagnostic.column;
            Check(!DiagnosticWords(diagnostic, Language::English).empty() &&
                      !DiagnosticWords(diagnostic, Language::Japanese).empty(),
                  "every diagnostic has words");
        }
        if (!program.ok()) continue;
        Check(program.instructions <= kInstructionsPerProgram, "at most 128 instructions");
        std::array<std::uint8_t, kProgramBytes> image{};
        for (std::size_t i = 0; i < program.words.size(); ++i) {
            for (std::size_t b = 0; b < 4; ++b) {
                image[4 * i + b] = static_cast<std::uint8_t>(program.words[i] >> (24 - 8 * b));
            }
        }
        const std::string listing = listing::ProgramSource(image);
        for (const Dialect again : {Dialect::Asfv1, Dialect::SpinAsm}) {
            const Program listed = AssembleText(std::u16string(listing.begin(), listing.end()), again);
            Check(listed.ok() && listed.words == program.words,
                  "the program's listing assembles to its words");
        }
    }
    return 0;
}
