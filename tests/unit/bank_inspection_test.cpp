// What tarvik-cli --show and --diff tell of a bank, as data: the CRC-32 of
// zip files, what a program holds, where two banks differ.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "bank_inspection.h"
#include "crc32.h"

namespace tarvik {
namespace {

std::uint32_t CrcOf(std::string_view text) {
    return Crc32({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

BankBytes Filled(const InstructionWord& word) {
    BankBytes bytes;
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = word[i % word.size()];
    return bytes;
}

// The check values of the CRC-32 catalogue and of zlib's crc32().
TEST(Crc32, GivesTheValuesOfZip) {
    EXPECT_EQ(CrcOf(""), 0u);
    EXPECT_EQ(CrcOf("123456789"), 0xCBF43926u);
    EXPECT_EQ(CrcOf("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
    EXPECT_EQ(CrcOf(std::string(512, '\0')), 0xB2AA7578u);
    EXPECT_EQ(CrcOf(std::string(512, '\xFF')), 0xBD7BC39Fu);
}

TEST(BankInspection, TellsWhatEachProgramHolds) {
    using State = ProgramSummary::State;
    constexpr InstructionWord kErased{0xFF, 0xFF, 0xFF, 0xFF};
    constexpr InstructionWord kZero{0, 0, 0, 0};
    struct Case {
        const char* what;
        InstructionWord fill;                                     // the bank's fill word
        InstructionWord held;                                     // what program 2 holds
        std::vector<std::pair<std::size_t, std::uint8_t>> bytes;  // then these in it
        State state;
        std::size_t instructions;
        std::uint32_t crc32;  // as Python's zlib.crc32 gives it; 0: not checked here
    };
    const Case cases[] = {
        {"no-ops, the default fill", kNoOperation, kNoOperation, {}, State::Empty, 0, 0x83AD2B6Au},
        {"the fill word", {1, 2, 3, 4}, {1, 2, 3, 4}, {}, State::Empty, 0, 0},
        {"erased, fill erased", kErased, kErased, {}, State::Empty, 0, 0xBD7BC39Fu},
        {"erased", kNoOperation, kErased, {}, State::Erased, 0, 0xBD7BC39Fu},
        {"zero", kNoOperation, kZero, {}, State::Zero, 0, 0xB2AA7578u},
        // Up to and including the last word that is not the no-op.
        {"first word", kNoOperation, kNoOperation, {{0, 0x80}}, State::Instructions, 1, 0},
        {"word 23", kNoOperation, kNoOperation, {{22 * 4 + 3, 0x12}}, State::Instructions, 23, 0},
        {"last byte", kNoOperation, kNoOperation, {{511, 0x10}}, State::Instructions, 128, 0},
        {"no-ops after", kNoOperation, kNoOperation, {{40, 0x01}}, State::Instructions, 11, 0},
        {"only no-ops, fill erased",
         kErased,
         kNoOperation,
         {},
         State::Instructions,
         0,
         0x83AD2B6Au},
        // Erased or zero but for one byte.
        {"erased, one byte", kNoOperation, kErased, {{0, 0x00}}, State::Instructions, 128, 0},
        {"zero, one byte", kNoOperation, kZero, {{8, 0x01}}, State::Instructions, 128, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BankBytes bank = Filled(c.fill);
        for (std::size_t i = 0; i < kProgramBytes; ++i) bank[2 * kProgramBytes + i] = c.held[i % 4];
        for (const auto& [at, byte] : c.bytes) bank[2 * kProgramBytes + at] = byte;

        const ProgramSummary summary = SummarizeProgram(bank, 2, c.fill);
        EXPECT_EQ(summary.state, c.state);
        EXPECT_EQ(summary.instructions, c.instructions);
        const auto begin = bank.begin() + 2 * kProgramBytes;
        EXPECT_EQ(summary.crc32, Crc32({begin, kProgramBytes}));
        if (c.crc32 != 0) {
            EXPECT_EQ(summary.crc32, c.crc32);
        }
    }
}

TEST(BankInspection, FindsWhereTwoBanksDiffer) {
    BankBytes a = Filled(kNoOperation);
    for (std::size_t i = 0; i < 40; ++i) a[i] = static_cast<std::uint8_t>(0x80 + i);
    for (std::size_t program = 0; program < kProgramsPerBank; ++program) {
        EXPECT_EQ(CompareProgram(a, a, program), std::nullopt);
    }

    // One byte apart.
    BankBytes b = a;
    b[0x5A7] = 0x10;
    EXPECT_EQ(CompareProgram(a, b, 2), (ProgramDifference{1, 0x5A7, 0x11, 0x10}));
    EXPECT_EQ(CompareProgram(a, b, 1), std::nullopt);
    EXPECT_EQ(CompareProgram(a, b, 3), std::nullopt);

    // Program 0 moved to slot 1: both places differ, each counted on its own.
    b = Filled(kNoOperation);
    std::copy(a.begin(), a.begin() + kProgramBytes, b.begin() + kProgramBytes);
    EXPECT_EQ(CompareProgram(a, b, 0), (ProgramDifference{40, 0x000, 0x80, 0x00}));
    EXPECT_EQ(CompareProgram(a, b, 1), (ProgramDifference{40, 0x200, 0x00, 0x80}));
    EXPECT_EQ(CompareProgram(a, b, 2), std::nullopt);
}

}  // namespace
}  // namespace tarvik
