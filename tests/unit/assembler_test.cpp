// FV-1 sources into words by both rule sets: every point where they differ,
// the mistakes a user makes (each reported where it stands, with the words
// the user reads), expressions as asfv1 evaluates them (the words checked
// with asfv1 1.2.7), the text of a source in each encoding, and the shape of
// a program.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <string_view>

#include "assembler.h"
#include "assembly_words.h"
#include "decimal.h"
#include "memory_reader.h"
#include "name_table.h"
#include "program_listing.h"

namespace tarvik::assembling {
namespace {

std::u16string Utf16(std::string_view text) {
    return std::u16string(text.begin(), text.end());
}

std::string Ascii(std::u16string_view text) {
    std::string ascii;
    for (const char16_t c : text) ascii += c < 0x80 ? static_cast<char>(c) : '?';
    return ascii;
}

// The words up to the last that is not the no-op, in hexadecimal, then each
// diagnostic as "LINE:COLUMN: error: TEXT"; every diagnostic is worded in
// Japanese too, which must take the same values.
std::string Outcome(const Program& program) {
    std::string outcome;
    if (program.ok()) {
        std::size_t end = program.words.size();
        while (end > 1 && program.words[end - 1] == kNoOperationWord) --end;
        for (std::size_t i = 0; i < end; ++i) {
            static const char digits[] = "0123456789ABCDEF";
            if (i > 0) outcome += ' ';
            for (int shift = 28; shift >= 0; shift -= 4) {
                outcome += digits[program.words[i] >> shift & 0xF];
            }
        }
    }
    for (const Diagnostic& diagnostic : program.diagnostics) {
        if (!outcome.empty()) outcome += '\n';
        const std::u16string line = DiagnosticLine(u"", diagnostic, Language::English);
        outcome += Ascii(std::u16string_view(line).substr(1));
        EXPECT_FALSE(DiagnosticLine(u"", diagnostic, Language::Japanese).empty());
    }
    return outcome;
}

std::string Assembled(std::string_view source, Dialect dialect) {
    return Outcome(AssembleText(Utf16(source), dialect));
}

// Every point of the facts sheet's table of differences, under each rule set.
TEST(Assembler, TheTwoRuleSetsDiffer) {
    struct Case {
        const char* source;
        const char* asfv1;
        const char* spinasm;
    };
    const Case cases[] = {
        // A decimal integer in a real operand: raw bits, or the real.
        {"rdax adcl, 1", "00010284\n1:12: warning: 1 is the raw value 1/16384 here; write 1.0",
         "40000284"},
        {"equ k_1 1\nrmpa k_1", "00200001\n2:6: warning: 1 is the raw value 1/512 here; write 1.0",
         "40000001"},
        {"sof -1, 0",
         "1:5: error: -1 does not fit the S1.14 coefficient as raw bits, 0 to 0xFFFF (a real is "
         "written with a point)",
         "C000000D"},
        {"or 2630 * 256", "0A46000F", "0A46000F"},
        {"and 0xbfffff", "BFFFFF0E", "BFFFFF0E"},
        {"rdax adcl, 0x4000", "40000284", "40000284"},
        // A real into its field: to the nearest, ties to even, or toward zero.
        {"rdax pot2, 0.7", "2CCD0244", "2CCC0244"},
        {"sof -0.2, 0", "F333000D", "F334000D"},
        {"exp 0.95, 0", "3CCD000C", "3CCC000C"},
        {"sof 0.5/16384, 1.5/1024\nsof -1.5/16384, -0.5/1024", "0000004D FFFE000D",
         "0000002D FFFF000D"},
        // Out of range: an error, or clamped with a warning.
        {"sof 20, 0", "0014000D\n1:5: warning: 20 is the raw value 20/16384 here; write 20.0",
         "7FFF000D\n1:5: warning: 20.0 is out of range for the S1.14 coefficient: "
         "1.99993896484375 is used"},
        {"sof 2.0, -1.5",
         "1:5: error: 2.0 is out of range for the S1.14 coefficient: -2.0 to 1.99993896484375\n"
         "1:10: error: -1.5 is out of range for the S.10 offset: -1.0 to 0.9990234375",
         "7FFF800D\n1:5: warning: 2.0 is out of range for the S1.14 coefficient: "
         "1.99993896484375 is used\n1:10: warning: -1.5 is out of range for the S.10 offset: -1.0 "
         "is used"},
        // A real made whole: rounded, or truncated.
        {"rda 1949.53, 1.0\nwldr rmp0, 3.5, 4096", "4000F3C0 40008012", "4000F3A0 40006012"},
        // COS0 and COS1.
        {"cho rdal, cos1",
         "1:11: error: 'cos1' is SpinASM's (.spn, --dialect spinasm); asfv1's rules (.asm) have "
         "no such name",
         "C3200014"},
        {"cho rdal, 8", "1:11: error: LFO 8 is out of range: 0 to 3", "C3000014"},
        // Numbers with a point at an end, and single shifts.
        {"sof .5, -.25", "1:5: error: '.5' is no number under asfv1's rules (.asm); write 0.5",
         "2000E00D"},
        {"sof 1., 0", "1:5: error: '1.' is no number under asfv1's rules (.asm); write 1.0",
         "4000000D"},
        {"equ fladel_138 138\nor fladel_138 < 8",
         "2:15: error: '<' is no operator under asfv1's rules (.asm); a shift is written '<<'",
         "008A000F"},
        // An operand left empty between two commas.
        {"cho rda, rmp0,, 101", "1:15: error: CHO: missing CHO flags", "00400CB4"},
        // MEM's lengths and NAME^ of an odd length.
        {"mem z 0\nrda z#, 0", "00000000",
         "1:5: error: MEM z: length 0 is out of range: 1 to 32768"},
        {"mem a 32768\nrda a, 0", "1:5: error: MEM a: length 32768 is out of range: 0 to 32767",
         "00000000"},
        {"mem d 14831\nrda d^, 1.0", "40039EE0", "40039EC0"},
        // RAW: the instruction, or a name but where it starts an instruction.
        {"raw equ reg0\nldax raw\nraw 0x1234",
         "1:1: error: RAW is an instruction under asfv1's rules (.asm) and cannot be a name; "
         "SpinASM's rules (.spn, --dialect spinasm) take it as a name\n2:6: error: LDAX: missing "
         "register",
         "00000405 00001234"},
        // Delay addresses beyond -32768 to 32767: an error, or wrapped.
        {"rda 40000, 0", "1:5: error: delay address 40000 is out of range: -32768 to 32767",
         "00038800\n1:5: warning: delay address 40000 is beyond -32768 to 32767: it wraps to "
         "7232"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(Assembled(c.source, Dialect::Asfv1), c.asfv1);
        EXPECT_EQ(Assembled(c.source, Dialect::SpinAsm), c.spinasm);
    }
}

// The mistakes a user makes, each on the line that holds it, with what the
// user needs to read; the same under both rule sets.
TEST(Assembler, MistakesAreReportedWhereTheyStand) {
    std::string sixtyFourOn = "skp run, far\n", tooMany;
    for (int i = 0; i < 64; ++i) sixtyFourOn += "nop\n";
    sixtyFourOn += "far: nop\n";
    for (int i = 0; i < 130; ++i) tooMany += "nop\n";
    std::string twelve;
    for (int i = 0; i < 12; ++i) twelve += "mulx 64\n";
    // A line of more tokens than any statements need is refused whole, so
    // that a line of 16 MiB of commas takes no more memory than a short one.
    std::string sum = "or 0";
    for (int i = 0; i < 2047; ++i) sum += "+1";
    std::string commas(5000, ',');
    struct Case {
        std::string source;
        const char* diagnostics;
    };
    const Case cases[] = {
        {"wraxx dacl, 0", "1:1: error: unknown instruction 'wraxx'"},
        {"rdax adcl 1.0", "1:11: error: RDAX: ',' expected after the register"},
        {"mulx\n\nnop", "1:5: error: MULX: missing register"},
        {"sof 0.5\nnop", "1:8: error: SOF: missing S.10 offset"},
        {"sof 0.5,\n\nnop", "1:9: error: SOF: missing S.10 offset"},
        {"rdax adcl, 1.0, 2", "1:15: error: RDAX takes 2 operands"},
        {"or (0.5\nnop", "1:8: error: ')' missing: the '(' in column 4 is not closed"},
        {"rdax gain, 1.0\nequ gain reg0",
         "1:6: error: 'gain' is not defined: EQU and MEM must define a name before it is used"},
        {"skp run, x\nnop", "1:10: error: no target 'x:' follows the skip"},
        {"equ three 3\nskp run, three",
         "2:10: error: 'three' is a value, not a target: write (three) to skip by its value"},
        {"x: nop\nskp run, x",
         "2:10: error: 'x' stands before the skip (line 1): a skip only goes forward"},
        {sixtyFourOn, "1:10: error: 'far' is 64 instructions on; a skip reaches 63"},
        {"a: nop\na: nop", "2:1: error: target 'a' is defined already, on line 1"},
        {"pot0: nop",
         "1:1: error: 'pot0' is a name already (predefined, EQU or MEM) and cannot be a target"},
        {"nop: clr", "1:1: error: 'nop' is an instruction and cannot be a name"},
        {"equ rdal 3", "1:5: error: 'rdal' is reserved and cannot be a name"},
        {tooMany, "129:1: error: 130 instructions; the FV-1 runs 128"},
        {"mulx 64", "1:6: error: register 64 is out of range: 0 to 63"},
        {"skp 32, 1\nskp 0, 64\njam 5",
         "1:5: error: skip condition 32 is out of range: 0 to 31\n"
         "2:8: error: skip target 64 is out of range: 0 to 63\n"
         "3:5: error: ramp LFO 5 is out of range: 0 to 3"},
        {"cho rdal, 4\nwldr rmp0, 0, 1000\nwlds sin0, 512, 0",
         "1:11: error: LFO 4 is out of range: 0 to 3\n"
         "2:15: error: ramp amplitude 1000: WLDR takes 4096, 2048, 1024 or 512 (or 0 to 3)\n"
         "3:12: error: LFO rate 512 is out of range: 0 to 511"},
        {"and 0x1000000\nraw 0x100000000",
         "1:5: error: 0x1000000 does not fit the mask as raw bits, 0 to 0xFFFFFF (a real is "
         "written with a point)\n"
         "2:5: error: 0x100000000 does not fit the word as raw bits, 0 to 0xFFFFFFFF (a real is "
         "written with a point)"},
        {"mulx 1.5\nraw 2.0\nwlds sin0, 2.5, 0",
         "1:6: error: the register must be a whole number, not 1.5\n"
         "2:5: error: RAW takes an integer, not 2.0\n"
         "3:12: error: the LFO rate must be a whole number, not 2.5"},
        {"mem a 1.5\nmem b -1",
         "1:5: error: MEM a: the length must be a whole number, not 1.5\n"
         "2:5: error: MEM b: length -1 is out of range: 0 to 32767"},
        {"cho sin0, 0", "1:5: error: CHO's type is RDA, SOF or RDAL, not 'sin0'"},
        {"equ 5", "1:5: error: EQU needs a name"},
        {".include \"x.spn\"",
         "1:1: error: '.include' is no FV-1 statement: a source holds instructions, targets, EQU "
         "and MEM, and no directives"},
        {"nop foo", "1:5: error: 'foo' follows a complete statement"},
        {"or \"1\"", "1:4: error: '\"' cannot stand here"},
        {"or 1 +", "1:7: error: the line ends where a value is expected"},
        {"or 1 + )", "1:8: error: a value is expected here, not ')'"},
        {"or 1.5 | 1\nor 1 << -1\nor 1 / 0\nor 2 ** 64\nor 1e3",
         "1:8: error: '|' takes integers, not reals\n"
         "2:6: error: a shift by -1 bits: the count cannot be negative\n"
         "3:6: error: division by zero\n"
         "4:6: error: the integer grows beyond 64 bits\n"
         "5:4: error: '1e3' is not a number"},
        {"or " + std::string(300, '(') + "1" + std::string(300, ')'),
         "1:204: error: the expression nests deeper than 200 levels"},
        {twelve,
         "1:6: error: register 64 is out of range: 0 to 63\n"
         "2:6: error: register 64 is out of range: 0 to 63\n"
         "3:6: error: register 64 is out of range: 0 to 63\n"
         "4:6: error: register 64 is out of range: 0 to 63\n"
         "5:6: error: register 64 is out of range: 0 to 63\n"
         "6:6: error: register 64 is out of range: 0 to 63\n"
         "7:6: error: register 64 is out of range: 0 to 63\n"
         "8:6: error: register 64 is out of range: 0 to 63\n"
         "9:6: error: register 64 is out of range: 0 to 63\n"
         "10:6: error: register 64 is out of range: 0 to 63\n"
         "11:6: error: register 64 is out of range: 0 to 63\n"
         "12:6: error: register 64 is out of range: 0 to 63"},
        {sum + "\n" + sum + "+1\nsof 0.5,\n" + commas,
         "2:4099: error: the line holds more than 4096 names, numbers and signs; no FV-1 "
         "statement needs as many\n"
         "4:4097: error: the line holds more than 4096 names, numbers and signs; no FV-1 "
         "statement needs as many"},
        {"sof 2.5, -1.5\nrdax adcl, 1.0",
         "1:5: error: 2.5 is out of range for the S1.14 coefficient: -2.0 to 1.99993896484375\n"
         "1:10: error: -1.5 is out of range for the S.10 offset: -1.0 to 0.9990234375"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const Program program = AssembleText(Utf16(c.source), Dialect::Asfv1);
        EXPECT_FALSE(program.ok());
        EXPECT_EQ(Outcome(program), c.diagnostics);
        if (c.source.starts_with("sof 2.5")) continue;    // clamped under SpinASM's rules
        if (c.source.starts_with("mem a 1.5")) continue;  // SpinASM's lengths begin at 1
        EXPECT_EQ(Assembled(c.source, Dialect::SpinAsm), c.diagnostics);
    }
}

// Delay memory: each block takes its length and one word more; the error at
// the MEM that no longer fits names what it asked and what still fits, once.
TEST(Assembler, DelayMemoryRunsOutOnce) {
    const char* source = "mem a 20000\nmem b 20000\nmem c 100\nrda b, 1.0\nrda c#, 1.0";
    EXPECT_EQ(Assembled(source, Dialect::Asfv1),
              "2:5: error: MEM b: 20000 words asked, but at most 12766 still fit in the delay "
              "memory");
    EXPECT_EQ(Assembled(source, Dialect::SpinAsm),
              "2:5: error: MEM b: 20000 words asked, but at most 12767 still fit in the delay "
              "memory");
    EXPECT_EQ(Assembled("mem a 32767\nmem b 1", Dialect::Asfv1),
              "2:5: error: MEM b: 1 word asked, but the delay memory is full");
    EXPECT_EQ(Assembled("mem a 100\nmem b 50\nrda a, 0\nrda a#, 0\nrda a^, 0\nrda b, 0\nrda b^, 0",
                        Dialect::Asfv1),
              "00000000 00000C80 00000640 00000CA0 00000FC0");
}

// A source of many names (16 MiB of EQU lines is over a million) takes
// time in proportion to them: setting a name moves none of the others, so
// it cannot grow with the square of their count.
struct CountedMeaning {
    static inline std::size_t moves = 0;
    int value = 0;
    CountedMeaning(int v) : value(v) {}
    CountedMeaning(const CountedMeaning& other) : value(other.value) { ++moves; }
    CountedMeaning& operator=(const CountedMeaning& other) {
        value = other.value;
        ++moves;
        return *this;
    }
};

TEST(Assembler, NamesAreSetWithoutMovingTheOthers) {
    using Meaning = CountedMeaning;
    NameTable<Meaning> names;
    constexpr int kNames = 2000;
    for (int i = kNames; i > 0; --i) {
        std::string name = std::to_string(i);
        name.insert(name.begin(), 'N');
        names.Set(Utf16(name), Meaning(i));
    }
    names.Set(u"N7", Meaning(-7));
    EXPECT_EQ(Meaning::moves, std::size_t{kNames + 1});
    EXPECT_EQ(names.Find(u"N7")->value, -7);
    EXPECT_EQ(names.Find(u"N2000")->value, 2000);
    EXPECT_EQ(names.Find(u"N0"), nullptr);
}

// Operand expressions as asfv1 evaluates them; the words are asfv1 1.2.7's.
TEST(Assembler, ExpressionsAsAsfv1EvaluatesThem) {
    struct Case {
        const char* source;
        const char* words;
    };
    const Case cases[] = {
        {"or 1<<2<<3", "0100000F"},
        {"or 2**3**2", "0002000F"},
        {"sof -2**-2, 0", "F000000D"},
        {"or -7//2 & 0xff", "0000FC0F"},
        {"or 7//2", "0000030F"},
        {"sof 7.5//2*0.1, 0", "1333000D"},
        {"sof -7.5//2*0.1, 0", "E666000D"},
        {"or !5 & 0xff", "0000FA0F"},
        {"or ~0 & 0xffffff", "FFFFFF0F"},
        {"sof int(2.5)*0.25, 0", "2000000D"},
        {"sof int 1.5 * 0.25, 0", "2000000D"},
        {"or 1_000", "0003E80F"},
        {"or 0x_1f", "00001F0F"},
        {"or $1F", "00001F0F"},
        {"or %1_01", "0000050F"},
        {"or 017", "0000110F"},
        {"sof 1.5e-3, 0", "0019000D"},
        {"sof 1.5E3/2000, 0", "3000000D"},
        {"sof 1.e-1, 0", "0666000D"},
        {"or 3 - 1 - 1", "0000010F"},
        {"or 2 * 3 + 4 * 5", "00001A0F"},
        {"or 1 | 2 ^ 3 & 6", "0000010F"},
        {"or 1 + 2 << 3", "0000180F"},
        {"or (1 + 2) * 3", "0000090F"},
        {"sof 1/3, 0", "1555000D"},
        {"or -2**2 & 0xff", "0000FC0F"},
        {"or 0b1010 >> 1", "0000050F"},
        {"or 2**-1", "4000000F"},
        {"sof -1.5/16384, -0.5/1024", "FFFE000D"},
        {"sof 2.5/16384, 1.5/1024", "0002004D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(Assembled(c.source, Dialect::Asfv1), c.words);
    }
}

// What the assembler warns of, and the words it writes all the same.
TEST(Assembler, WarningsLeaveTheWords) {
    struct Case {
        const char* source;
        const char* outcome;
    };
    const Case cases[] = {
        {"rdax dacl, 1.0\nmulx addr_ptr",
         "400002C4 0000030A\n1:6: warning: the FV-1 reads DACL as 0: it can be written, not read\n"
         "2:6: warning: the FV-1 reads ADDR_PTR as 0: it can be written, not read"},
        {"wrax adcl, 0\nwrax pot1, 0",
         "00000286 00000226\n1:6: warning: the FV-1 ignores writes to ADCL, an input\n"
         "2:6: warning: the FV-1 loads POT1 from its pot at every sample: this write lasts until "
         "then"},
        {"cho rda, sin0, 0x3f, 0\ncho rdal, rmp1, cos|reg",
         "0F000014 C2600014\n1:16: warning: CHO flags 0x3F do not all apply to SIN0: 0x0F are "
         "kept\n2:17: warning: CHO flags 0x03 do not all apply to RMP1: 0x02 are kept"},
        {"equ pot0 5\nrdax pot0, 1.0",
         "400000A4\n1:5: warning: 'pot0' is defined again: the new value counts from here on"},
        {"mem d 100\nrda d+200, 0.5\nrda d#, 0",
         "20001900 00000C80\n2:5: warning: address 200 lies outside MEM d (0 to 100)"},
        {"", "00000011\n1:1: warning: no instruction: the program is 128 no-ops (0x00000011)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(Assembled(c.source, Dialect::Asfv1), c.outcome);
    }
}

// Statements on one line and over several, targets, and the program filled
// with the no-op after its last instruction.
TEST(Assembler, TheShapeOfAProgram) {
    EXPECT_EQ(Assembled("nop nop\tclr", Dialect::Asfv1), "00000011 00000011 0000000E");
    EXPECT_EQ(Assembled("top: next: skp run, end\n  nop ; comment\nend:", Dialect::Asfv1),
              "80200011");
    EXPECT_EQ(Assembled("cho\n rdal,\t; type\n SIN1,\n\n COS|REG\nmulx\nadcl", Dialect::Asfv1),
              "C3200014 0000028A");
    EXPECT_EQ(Assembled("jmp l\nclr\nl: not\nabsa\nldax reg5", Dialect::Asfv1),
              "00200011 0000000E FFFFFF10 00000009 000004A5");
    std::string full;
    for (int i = 0; i < 127; ++i) full += "clr\n";
    const Program program = AssembleText(Utf16(full + "skp 0, 0"), Dialect::SpinAsm);
    EXPECT_TRUE(program.ok());
    EXPECT_EQ(program.instructions, 128u);
    EXPECT_EQ(program.words[126], 0x0Eu);
    EXPECT_EQ(program.lines[127], 128u);
    const Program empty = AssembleText(u"; nothing but a comment\n", Dialect::SpinAsm);
    EXPECT_TRUE(empty.ok());
    for (const std::uint32_t word : empty.words) EXPECT_EQ(word, kNoOperationWord);
}

// A source's text in each way it is saved: line ends LF, CR LF or CR alone,
// UTF-8 with or without its mark (broken bytes in a comment do not stop it),
// UTF-16 with its mark, UTF-16LE without one.
TEST(Assembler, SourceTextInEachEncoding) {
    const auto utf16 = [](std::string_view ascii, bool bigEndian) {
        std::string bytes;
        for (const char c : ascii) {
            bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
        }
        return bytes;
    };
    const std::string source = "clr ; caf\xC3\xA9\r\nwraxx\n";
    const std::string cases[] = {
        source,
        "\xEF\xBB\xBF" + source,
        "clr ; \xFF\xFE broken\nwraxx\n",
        "clr\rwraxx\r",
        "\xFF\xFE" + utf16("clr\r\nwraxx\r\n", false),
        "\xFE\xFF" + utf16("clr\r\nwraxx\r\n", true),
        utf16("clr ; no mark\r\nwraxx\r\n", false),
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        const Program program =
            AssembleFile(std::make_unique<test::MemoryReader>(bytes, std::vector<std::size_t>{3}),
                         Dialect::Asfv1);
        EXPECT_EQ(Outcome(program), "2:1: error: unknown instruction 'wraxx'");
    }
}

// One line of a listing at its place, its labels named by the listing.
TEST(Assembler, OneStatementOfAListing) {
    const TargetIndex labels = [](std::u16string_view label) -> std::optional<std::size_t> {
        if (label == u"L005") return 5;
        return std::nullopt;
    };
    for (const Dialect dialect : {Dialect::Asfv1, Dialect::SpinAsm}) {
        EXPECT_EQ(AssembleStatement(u"skp RUN, L005", 2, dialect, labels), 0x80400011u);
        EXPECT_EQ(AssembleStatement(u"raw 0xDEADBEEF", 9, dialect, labels), 0xDEADBEEFu);
        EXPECT_EQ(AssembleStatement(u"rdax POT2, 0.5", 0, dialect, labels), 0x20000244u);
        EXPECT_EQ(AssembleStatement(u"skp RUN, L005", 5, dialect, labels), std::nullopt);
        EXPECT_EQ(AssembleStatement(u"skp RUN, L009", 0, dialect, labels), std::nullopt);
        EXPECT_EQ(AssembleStatement(u"nop nop", 0, dialect, labels), std::nullopt);
        EXPECT_EQ(AssembleStatement(u"nop\nnop", 0, dialect, labels), std::nullopt);
        EXPECT_EQ(AssembleStatement(u"mem a 10", 0, dialect, labels), std::nullopt);
    }
}

// A listing of any program, assembled again by either rule set, gives its
// bytes: programs of random words (instructions and words no instruction
// writes alike), a quarter of them skips, so that labels stand in them.
TEST(Assembler, ListingsReadBackByBothRuleSets) {
    std::mt19937 random(34);
    for (int n = 0; n < 60; ++n) {
        std::array<std::uint8_t, kProgramBytes> program{};
        for (std::size_t i = 0; i < kInstructionsPerProgram; ++i) {
            std::uint32_t word = static_cast<std::uint32_t>(random());
            if (random() % 4 == 0) word = (word & 0xFFE00000) | 0x11;  // SKP
            for (std::size_t b = 0; b < 4; ++b) {
                program[4 * i + b] = static_cast<std::uint8_t>(word >> (24 - 8 * b));
            }
        }
        const std::string listing = listing::ProgramSource(program);
        for (const Dialect dialect : {Dialect::Asfv1, Dialect::SpinAsm}) {
            SCOPED_TRACE(listing);
            const Program assembled = AssembleText(Utf16(listing), dialect);
            ASSERT_TRUE(assembled.ok()) << Outcome(assembled);
            for (std::size_t i = 0; i < kInstructionsPerProgram; ++i) {
                const std::uint32_t word = static_cast<std::uint32_t>(
                    program[4 * i] << 24 | program[4 * i + 1] << 16 | program[4 * i + 2] << 8 |
                    program[4 * i + 3]);
                ASSERT_EQ(assembled.words[i], word) << i;
            }
        }
    }
}

// Decimals read correctly rounded and doubles written shortest, exactly as
// the standard library does where it can (the page's cannot): ties, the
// edges of the doubles, long and random ones.
TEST(Assembler, DecimalsAsTheStandardLibraryReadsAndWritesThem) {
    const auto standard = [](const std::string& text) {
        double value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error == std::errc::result_out_of_range) {
            return text.find("e-") != std::string::npos ? 0.0 : HUGE_VAL;
        }
        return value;
    };
    std::vector<std::string> texts = {
        "0.5", "0.7", "11468.8", "9007199254740993", "9007199254740993.0000000000001",
        "1.00000000000000011102230246251565404236316680908203125",
        "1.000000000000000111022302462515654042363166809082031250001",
        "4.9406564584124654e-324", "2.4703282292062328e-324", "2.4703282292062327e-324",
        "2.2250738585072011e-308", "1.7976931348623157e308", "1.7976931348623159e308", "1e400",
        "1e-400", "0.000001", "123456789012345678901234567890", std::string(900, '3') + ".5e-880",
    };
    std::mt19937_64 random(35);
    for (int i = 0; i < 500; ++i) {
        std::string text = std::to_string(random() % 1000000000) + "." +
                           std::to_string(random() % 100000000000ULL);
        text += 'e';
        text += std::to_string(static_cast<int>(random() % 640) - 320);
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        ASSERT_EQ(ReadDouble(text), standard(text));
    }
    std::vector<double> values = {0.1, 20.0, -2.0, 1.99993896484375, 0.9999998807907104, 1e-05,
                                  1e20, 123456789.0, 0.0001, 5e-324, 1.7976931348623157e308};
    for (int i = 0; i < 100; ++i) {
        const double value = std::bit_cast<double>(random());
        if (std::isfinite(value)) values.push_back(value);
    }
    for (const double value : values) {
        char digits[40];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        ASSERT_EQ(ShortestDecimal(value), std::string(digits, end));
    }
}

}  // namespace
}  // namespace tarvik::assembling
