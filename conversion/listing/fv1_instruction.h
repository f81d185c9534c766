// The FV-1's instructions as assembler source: a word read as the instruction
// an FV-1 assembler writes for it, and a line of source encoded again by the
// assembler, under both its rule sets. One table of forms serves both ways;
// the syntax is the one the open FV-1 assemblers share (lower-case mnemonics,
// upper-case names such as ADCL, REG0, SIN0 and RUN, coefficients as
// decimals in their fixed-point formats).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarvik::listing {

// Where a skip lands, as the listing names it.
class SkipTargets {
public:
    virtual ~SkipTargets() = default;
    // The label of instruction `index`, or empty where it has none.
    virtual std::string LabelOf(std::size_t index) const = 0;
    // The instruction a label names, if it is one.
    virtual std::optional<std::size_t> IndexOf(std::string_view label) const = 0;
};

struct SourceLine {
    // "mnemonic operand, operand…", or "raw 0xXXXXXXXX" for a word that no
    // instruction writes.
    std::string instruction;
    // What the word means where the instruction alone does not say it all
    // (empty: nothing to add).
    std::string comment;
    bool raw = false;
};

// The word at `index` of a program as a line of source. Skips name their
// target through `targets` where it has a label, and give the offset
// otherwise. The line is encoded again before it is returned: a word whose
// instruction would not give the same bits back is a raw line.
SourceLine Disassemble(std::uint32_t word, std::size_t index, const SkipTargets& targets);

// The word both rule sets of the assembler write for `instruction` at
// `index`, its labels named through `targets`; nothing where they write none
// or two different ones.
std::optional<std::uint32_t> Assemble(std::string_view instruction, std::size_t index,
                                      const SkipTargets& targets);

// Where a skip at `index` lands (the index after it plus its offset), if the
// word is a skip an assembler writes.
std::optional<std::size_t> SkipTarget(std::uint32_t word, std::size_t index);

}  // namespace tarvik::listing
