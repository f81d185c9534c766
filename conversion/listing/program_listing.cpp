/*
 * Turns FV-1 program bytes into assembler text. ProgramSource reads the listed words twice: the
 * first pass marks every skip target in a Labels set, and the second disassembles each word
 * against that set and puts a label before each word a skip lands on. Because of the two passes, a
 * skip can name a later word as well as an earlier one. BankListing runs over the programs of a
 * bank, leaves out the empty ones, and writes a header line of state, CRC and source names before
 * each program's source, all widened to UTF-16.
 */
#include "program_listing.h"

#include <array>
#include <bitset>
#include <optional>

#include "bank_inspection.h"
#include "crc32.h"
#include "fv1_instruction.h"

namespace tarvik::listing {

namespace {

// The words on which a skip of the listing lands.
class Labels final : public SkipTargets {
public:
    // `listed` bounds the labels: a target at or past it is never marked, so LabelOf gives it no
    // name and IndexOf never finds it.
    explicit Labels(std::size_t listed) : listed_(listed) {}

    void Add(std::size_t index) {
        if (index < listed_) labelled_.set(index);
    }

    std::string LabelOf(std::size_t index) const override {
        return index < listed_ && labelled_.test(index) ? LabelName(index) : std::string();
    }

    // A linear search over the generated names, so a label resolves only to a word that Add
    // marked.
    std::optional<std::size_t> IndexOf(std::string_view label) const override {
        for (std::size_t index = 0; index < listed_; ++index) {
            if (labelled_.test(index) && LabelName(index) == label) return index;
        }
        return std::nullopt;
    }

private:
    std::size_t listed_;
    std::bitset<kInstructionsPerProgram> labelled_;
};

// Big-endian: the first byte of the word is the most significant, so bytes 12 34 56 78 read as
// 0x12345678.
std::uint32_t WordAt(std::span<const std::uint8_t, kProgramBytes> program, std::size_t index) {
    std::uint32_t word = 0;
    for (std::size_t i = 0; i < kInstructionBytes; ++i) {
        word = word << 8 | program[index * kInstructionBytes + i];
    }
    return word;
}

// Packed the same way WordAt packs words, so the no-op can be compared with a word read from the
// program.
constexpr std::uint32_t kNoOperationWord = std::uint32_t{kNoOperation[0]} << 24 |
                                           std::uint32_t{kNoOperation[1]} << 16 |
                                           std::uint32_t{kNoOperation[2]} << 8 | kNoOperation[3];

// What the program holds, in the words of tarvik-cli --show.
std::string StateText(const ProgramSummary& summary) {
    // Empty never comes here from BankListing, which skips such programs; like Instructions it
    // falls through to the count.
    switch (summary.state) {
        case ProgramSummary::State::Erased:
            return "erased";
        case ProgramSummary::State::Zero:
            return "zero";
        case ProgramSummary::State::Empty:
        case ProgramSummary::State::Instructions:
            break;
    }
    return std::to_string(summary.instructions) +
           (summary.instructions == 1 ? " instruction" : " instructions");
}

// Each char is widened unchanged to one UTF-16 unit, which keeps the text only when it is ASCII.
void AppendAscii(std::string_view text, std::u16string& out) {
    out.append(text.begin(), text.end());
}

}  // namespace

std::string LabelName(std::size_t index) {
    std::string name = "L000";
    // Fills the three digit places from the right: 42 gives L042 (2, then 4, then 0), and digits
    // past the third are dropped.
    for (std::size_t i = name.size(); i-- > 1; index /= 10) {
        name[i] = static_cast<char>('0' + index % 10);
    }
    return name;
}

std::string ProgramSource(std::span<const std::uint8_t, kProgramBytes> program) {
    const std::size_t listed = InstructionCount(program);
    Labels labels(listed);
    // This pass must finish before any line is written, as a forward skip lands on a word not yet
    // listed.
    for (std::size_t index = 0; index < listed; ++index) {
        const std::uint32_t word = WordAt(program, index);
        const std::optional<std::size_t> target = SkipTarget(word, index);
        // The no-op is a skip of 0 too, but lists as "nop": it needs no label.
        if (target && word != kNoOperationWord) labels.Add(*target);
    }
    std::string source;
    for (std::size_t index = 0; index < listed; ++index) {
        const SourceLine line = Disassemble(WordAt(program, index), index, labels);
        const std::string label = labels.LabelOf(index);
        // A labelled line starts with the label and a colon right before the tab; other lines
        // start with the tab alone.
        source += label.empty() ? "" : label + ":";
        source += "\t" + line.instruction;
        if (!line.comment.empty()) source += "\t; " + line.comment;
        source += "\n";
    }
    return source;
}

std::u16string BankListing(const BankImage& image,
                           const std::function<std::u16string(std::u16string_view)>& shownName) {
    std::u16string listing;
    for (std::size_t program = 0; program < kProgramsPerBank; ++program) {
        const ProgramSummary summary = SummarizeProgram(image.bytes(), program, image.fill());
        if (summary.state == ProgramSummary::State::Empty) continue;
        const auto bytes = ProgramOf(image.bytes(), program);
        // The blank line goes between sections, never before the first.
        if (!listing.empty()) listing += u"\n";
        AppendAscii("; program " + std::to_string(program) + ": " + StateText(summary) +
                        ", crc32 " + Crc32Text(summary.crc32),
                    listing);
        std::u16string files;
        for (const std::u16string_view source : image.SourcesOf(program)) {
            files += (files.empty() ? u"" : u", ") + shownName(source);
        }
        // The ", from" part is added only when the image names at least one source for the
        // program.
        if (!files.empty()) listing += u", from " + files;
        listing += u"\n";
        // ProgramSource ends every line with a newline, the last one included, so the section
        // needs none after it.
        AppendAscii(ProgramSource(bytes), listing);
    }
    return listing;
}

}  // namespace tarvik::listing
