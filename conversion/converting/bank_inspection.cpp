/*
 * Reads a bank's 512-byte programs as fixed-size spans and tells what each holds, its CRC-32 and
 * where two banks differ. SummarizeProgram always takes the CRC, then tries the fill word, all
 * 0xFF and all 0x00 in that order, and counts instructions only when none of them matches.
 */
#include "bank_inspection.h"

#include <algorithm>
#include <span>

#include "crc32.h"

namespace tarvik {

std::span<const std::uint8_t, kProgramBytes> ProgramOf(const BankBytes& bank, std::size_t program) {
    return std::span<const std::uint8_t, kBankBytes>(bank)
        .subspan(program * kProgramBytes)
        .first<kProgramBytes>();
}

namespace {

// Byte i is checked against word[i % 4], so the four-byte word must repeat across the program;
// byte 5, for example, is checked against word[1].
bool AllWords(std::span<const std::uint8_t, kProgramBytes> bytes, const InstructionWord& word) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != word[i % word.size()]) return false;
    }
    return true;
}

}  // namespace

ProgramSummary SummarizeProgram(const BankBytes& bank, std::size_t program,
                                const InstructionWord& fill) {
    const std::span<const std::uint8_t, kProgramBytes> bytes = ProgramOf(bank, program);
    ProgramSummary summary;
    summary.crc32 = Crc32(bytes);
    // The fill is tried first, so a fill of four 0xFF bytes makes an erased program Empty rather
    // than Erased.
    if (AllWords(bytes, fill)) {
        summary.state = ProgramSummary::State::Empty;
    } else if (IsErased(bytes)) {
        summary.state = ProgramSummary::State::Erased;
    } else if (AllWords(bytes, {0x00, 0x00, 0x00, 0x00})) {
        summary.state = ProgramSummary::State::Zero;
    } else {
        summary.state = ProgramSummary::State::Instructions;
        summary.instructions = InstructionCount(bytes);
    }
    return summary;
}

bool IsErased(std::span<const std::uint8_t, kProgramBytes> program) {
    return AllWords(program, {0xFF, 0xFF, 0xFF, 0xFF});
}

std::size_t InstructionCount(std::span<const std::uint8_t, kProgramBytes> program) {
    // Scans back from the last word. If words 0 to 9 hold instructions and the rest are no-ops,
    // the first match is at word 10, which is returned; an all-no-op program gives 0.
    for (std::size_t word = kInstructionsPerProgram; word > 0; --word) {
        const auto at =
            program.begin() + static_cast<std::ptrdiff_t>((word - 1) * kInstructionBytes);
        if (!std::equal(kNoOperation.begin(), kNoOperation.end(), at)) return word;
    }
    return 0;
}

std::optional<ProgramDifference> CompareProgram(const BankBytes& a, const BankBytes& b,
                                                std::size_t program) {
    std::optional<ProgramDifference> difference;
    for (std::size_t at = program * kProgramBytes; at < (program + 1) * kProgramBytes; ++at) {
        if (a[at] == b[at]) continue;
        // The first differing byte records its EEPROM address, not its offset in the program, and
        // the count starts at 0 so that the increment below counts that byte too.
        if (!difference) difference = ProgramDifference{0, at, a[at], b[at]};
        ++difference->bytes;
    }
    return difference;
}

}  // namespace tarvik
