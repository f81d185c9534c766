// A program's listing from any 512 bytes (shorter inputs are filled with the
// no-op). Properties: one line for every word up to the last that is not the
// no-op; each line is "LABEL:" or nothing, a tab, an instruction and perhaps
// "\t; " and a comment; every instruction, read with the labels the listing
// itself defines, encodes again to exactly its word; a label is defined only
// on a listed word and used only by a skip that lands on it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bank_inspection.h"
#include "fuzz_support.h"
#include "fv1_instruction.h"
#include "program_listing.h"

namespace {

using namespace tarvik;
using fuzz::Check;

// The labels as the listing's text defines them.
class DefinedLabels final : public listing::SkipTargets {
public:
    std::map<std::string, std::size_t, std::less<>> indices;

    std::string LabelOf(std::size_t index) const override {
        for (const auto& [label, at] : indices) {
            if (at == index) return label;
        }
        return {};
    }
    std::optional<std::size_t> IndexOf(std::string_view label) const override {
        const auto found = indices.find(label);
        if (found == indices.end()) return std::nullopt;
        return found->second;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::array<std::uint8_t, kProgramBytes> program{};
    for (std::size_t i = 0; i < program.size(); ++i) {
        program[i] = i < size ? data[i] : kNoOperation[i % kInstructionBytes];
    }
    const std::string source = listing::ProgramSource(program);

    std::vector<std::string_view> lines;
    for (std::string_view rest = source; !rest.empty();) {
        const std::size_t end = rest.find('\n');
        Check(end != std::string_view::npos, "every line ends with a line end");
        lines.push_back(rest.substr(0, end));
        rest.remove_prefix(end + 1);
    }
    Check(lines.size() == InstructionCount(program), "one line for every listed word");

    DefinedLabels labels;
    std::vector<std::string_view> instructions;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const std::string_view line = lines[index];
        const std::size_t tab = line.find('\t');
        Check(tab != std::string_view::npos, "a tab before the instruction");
        if (tab > 0) {
            Check(line[tab - 1] == ':', "a label ends with a colon");
            labels.indices.emplace(std::string(line.substr(0, tab - 1)), index);
        }
        std::string_view instruction = line.substr(tab + 1);
        const std::size_t comment = instruction.find("\t; ");
        if (comment != std::string_view::npos) instruction = instruction.substr(0, comment);
        Check(instruction.find_first_of("\t;") == std::string_view::npos,
              "one instruction and at most one comment");
        instructions.push_back(instruction);
    }
    std::size_t used = 0;
    for (std::size_t index = 0; index < instructions.size(); ++index) {
        std::uint32_t word = 0;
        for (std::size_t i = 0; i < kInstructionBytes; ++i) {
            word = word << 8 | program[index * kInstructionBytes + i];
        }
        Check(listing::Assemble(instructions[index], index, labels) == word,
              "every line encodes again to its word");
        for (const auto& [label, at] : labels.indices) {
            if (instructions[index].ends_with(", " + label)) {
                Check(listing::SkipTarget(word, index) == at, "a label names where the skip lands");
                ++used;
            }
        }
    }
    Check(labels.indices.empty() || used >= labels.indices.size(), "every label is used");
    return 0;
}
