// FV-1 words as assembler source: the line of a word at the edges of each
// field and of words no assembler writes, every real read back by truncation
// and by rounding as the two assemblers' rule sets do, labels and offsets of
// skips, and words built from the datasheet's fields, which must read as
// instructions and encode again.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

#include "fv1_instruction.h"
#include "fv1_instruction_set.h"
#include "program_listing.h"
#include "real_text.h"

namespace tarvik::listing {
namespace {

using instruction_set::Field;
using instruction_set::FieldsOf;
using instruction_set::Form;

class NoLabels final : public SkipTargets {
public:
    std::string LabelOf(std::size_t) const override { return {}; }
    std::optional<std::size_t> IndexOf(std::string_view) const override { return std::nullopt; }
};

std::string LineOf(std::uint32_t word) {
    const SourceLine line = Disassemble(word, 0, NoLabels());
    return line.instruction + (line.comment.empty() ? "" : "\t; " + line.comment);
}

TEST(Listing, WordsAtTheEdgesOfTheirFields) {
    struct Case {
        std::uint32_t word;
        const char* line;
    };
    const Case cases[] = {
        {0x7FEFFFE0, "rda 32767, 1.998046875"},
        {0x80000000, "rda 0, -2.0"},
        {0xFFE80000, "rda 16384, -0.002\t; -0.001953125"},
        {0x7FE00001, "rmpa 1.998046875"},
        {0x80000001, "rmpa -2.0"},
        {0x00010104, "rdax 8, 0.00007\t; 0.00006103515625"},
        {0xFFFF0404, "rdax REG0, -0.00007\t; -0.00006103515625"},
        {0x7FFF07E5, "rdfx REG31, 1.99993896484375"},
        {0x00000005, "ldax SIN0_RATE"},
        // A decimal that both truncation and rounding read back, and its value
        // where the decimal is not exactly it.
        {0x00100405, "rdfx REG0, 0.001\t; 0.0009765625"},
        {0x2CCC0244, "rdax POT2, 0.69996\t; 0.699951171875"},
        {0x20000244, "rdax POT2, 0.5"},
        {0xF334000D, "sof -0.19996, 0.0\t; -0.199951171875, 0.0"},
        {0x80000286, "wrax ADCL, -2.0"},
        {0x00000009, "absa"},
        {0x000007EA, "mulx REG31"},
        {0x7FFF7FEB, "log 1.99993896484375, 0.9990234375\t; offset S4.6 = 15.984375"},
        {0x8000800B, "log -2.0, -1.0\t; offset S4.6 = -16.0"},
        {0x0001002C, "exp 0.00007, 0.001\t; 0.00006103515625, 0.0009765625"},
        {0x7FFF7FED, "sof 1.99993896484375, 0.9990234375"},
        {0x0000000E, "clr"},
        {0xFFFFFF10, "not"},
        {0xFFFFFF0E, "and 0xFFFFFF"},
        {0x0000010F, "or 0x000001"},
        {0xFFE00011, "skp RUN|ZRC|ZRO|GEZ|NEG, 63"},
        {0x00000011, "nop"},
        {0x3FFFFFF2, "wlds SIN1, 511, 32767"},
        {0x50000012, "wldr RMP0, -32768, 4096"},
        {0x60000052, "wldr RMP1, 0, 1024"},
        {0x000000D3, "jam RMP1"},
        {0x04000014, "cho rda, SIN0, SIN|COMPC, 0"},
        {0x107FFFF4, "cho rda, RMP1, RPTR2, 65535"},
        {0x84500014, "cho sof, RMP0, COMPC, -1.0"},
        {0x800FFFF4, "cho sof, SIN0, SIN, 0.999969482421875"},
        {0xC2200014, "cho rdal, SIN1, SIN|REG"},
        // Bits no field holds, and forms no assembler writes.
        {0x00100000, "raw 0x00100000\t; near \"rda 0, 0.0\": bits 0x00100000 differ"},
        {0x8000000A, "raw 0x8000000A\t; near \"mulx SIN0_RATE\": bits 0x80000000 differ"},
        {0x00000031, "raw 0x00000031\t; near \"skp 0, 0\": bits 0x00000020 differ"},
        {0x80000012, "raw 0x80000012\t; near \"wlds SIN0, 0, 0\": bits 0x80000000 differ"},
        {0x00000053, "raw 0x00000053\t; near \"jam RMP1\": bits 0x00000080 differ"},
        {0x00800014, "raw 0x00800014\t; near \"cho rda, SIN0, SIN, 0\": bits 0x00800000 differ"},
        {0x40000014, "raw 0x40000014\t; near \"cho rda, SIN0, SIN, 0\": bits 0x40000000 differ"},
        {0x10000014,
         "raw 0x10000014\t; near \"cho rda, SIN0, SIN|RPTR2, 0\": its flags do not fit the LFO"},
        {0x01400014,
         "raw 0x01400014\t; near \"cho rda, RMP0, COS, 0\": its flags do not fit the LFO"},
        {0xC0000034,
         "raw 0xC0000034\t; near \"cho sof, SIN0, SIN, 0.00004\": bits 0x40000000 differ"},
        {0xDEADBEEF, "raw 0xDEADBEEF\t; near \"or 0xDEADBE\": bits 0x000000E0 differ"},
        {0x00000015, "raw 0x00000015\t; opcode 0x15: no instruction"},
        {0xFFFFFFFF, "raw 0xFFFFFFFF\t; opcode 0x1F: no instruction"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LineOf(c.word), c.line) << std::hex << c.word;
        const SourceLine line = Disassemble(c.word, 0, NoLabels());
        EXPECT_EQ(Assemble(line.instruction, 0, NoLabels()), c.word) << c.line;
    }
}

// Every value of every real format: its decimal, read as the assemblers read
// it (a double, times 2^fraction), gives the value both by truncation toward
// zero and by rounding to nearest; the comment's exact value is the value.
TEST(Listing, EveryRealReadsBackByTruncationAndByRounding) {
    for (const Form& form : instruction_set::kForms) {
        for (const Field& field : FieldsOf(form)) {
            if (field.kind != instruction_set::Kind::Real) continue;
            for (std::uint32_t bits = 0; bits <= instruction_set::Ones(field.width); ++bits) {
                const double value = static_cast<double>(
                    instruction_set::SignedValueOf(Field{field.kind, field.width, 0}, bits));
                const std::string text = RealText(bits, field);
                const double scaled =
                    std::ldexp(std::strtod(text.c_str(), nullptr), field.fraction);
                ASSERT_EQ(std::trunc(scaled), value) << text;
                ASSERT_EQ(std::nearbyint(scaled), value) << text;
                ASSERT_EQ(ReadReal(text, field), bits) << text;
                const std::string exact = ExactDecimal(bits, field.width, field.fraction);
                ASSERT_EQ(std::ldexp(std::strtod(exact.c_str(), nullptr), field.fraction), value);
                ASSERT_EQ(text == exact,
                          std::ldexp(std::strtod(text.c_str(), nullptr), field.fraction) == value)
                    << text;
            }
        }
    }
}

// Words put together from the datasheet's fields, with every field value at
// random: each reads as an instruction, never as raw, and encodes again.
TEST(Listing, EveryWordAnAssemblerWritesIsAnInstruction) {
    struct Shape {
        std::uint32_t fixed;
        std::uint32_t fields;
    };
    std::vector<Shape> shapes;
    for (std::uint32_t op : {0x00u, 0x02u, 0x03u}) shapes.push_back({op, 0xFFE00000 | 0x7FFF << 5});
    shapes.push_back({0x01, 0xFFE00000});
    for (std::uint32_t op = 0x04; op <= 0x09; ++op) shapes.push_back({op, 0xFFFF07E0});
    shapes.push_back({0x0A, 0x000007E0});
    for (std::uint32_t op = 0x0B; op <= 0x0D; ++op) shapes.push_back({op, 0xFFFFFFE0});
    for (std::uint32_t op = 0x0E; op <= 0x10; ++op) shapes.push_back({op, 0xFFFFFF00});
    shapes.push_back({0x11, 0xFFE00000});
    shapes.push_back({0x12, 0x3FFFFFE0});             // WLDS
    shapes.push_back({0x12 | 1u << 30, 0x3FFFE060});  // WLDR
    shapes.push_back({0x13 | 1u << 7, 0x00000040});   // JAM
    shapes.push_back({0x14, 0x0F3FFFE0});             // CHO RDA, sine LFOs
    shapes.push_back({0x14 | 2u << 30, 0x0F3FFFE0});  // CHO SOF, sine LFOs
    shapes.push_back({0x14 | 3u << 30, 0x0F200000});  // CHO RDAL, sine LFOs
    shapes.push_back({0x14 | 1u << 22, 0x3E3FFFE0});  // CHO RDA, ramps
    shapes.push_back({0x14 | 2u << 30 | 1u << 22, 0x3E3FFFE0});
    shapes.push_back({0x14 | 3u << 30 | 1u << 22, 0x3E200000});
    std::mt19937 random(1);
    for (const Shape& shape : shapes) {
        for (int i = 0; i < 3000; ++i) {
            const std::uint32_t word =
                shape.fixed | (static_cast<std::uint32_t>(random()) & shape.fields);
            const SourceLine line = Disassemble(word, 0, NoLabels());
            ASSERT_FALSE(line.raw) << std::hex << word << ": " << line.comment;
            ASSERT_EQ(Assemble(line.instruction, 0, NoLabels()), word) << line.instruction;
        }
    }
}

std::array<std::uint8_t, kProgramBytes> Program(std::initializer_list<std::uint32_t> words) {
    std::array<std::uint8_t, kProgramBytes> program{};
    for (std::size_t i = 0; i < kInstructionsPerProgram; ++i) program[i * 4 + 3] = 0x11;
    std::size_t at = 0;
    for (const std::uint32_t word : words) {
        for (int shift = 24; shift >= 0; shift -= 8)
            program[at++] = static_cast<std::uint8_t>(word >> shift);
    }
    return program;
}

// A skip lands on a listed word by label (one of 0 too), past the last one by
// its offset; a skip that ends the program is listed; no-ops within it are
// listed too, as nop, which needs no label for the word after it.
TEST(Listing, SkipsKeepWhereTheyLand) {
    EXPECT_EQ(ProgramSource(Program({0x80400011, 0x0000000E, 0x07E00011, 0x00000011, 0x00000016,
                                     0x08000011, 0x20A00011})),
              "\tskp RUN, L003\n"
              "\tclr\n"
              "\tskp 0, 63\n"
              "L003:\tnop\n"
              "\traw 0x00000016\t; opcode 0x16: no instruction\n"
              "\tskp NEG, L006\n"
              "L006:\tskp ZRO, 5\n");
    EXPECT_EQ(ProgramSource(Program({})), "");
}

}  // namespace
}  // namespace tarvik::listing
