// A bank built from files: every byte at its address, and the problems that
// keep a file out of the bank.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bank_header.h"
#include "bank_image.h"
#include "convert_file.h"
#include "header_place.h"
#include "hex_records.h"
#include "shared_corpus.h"
#include "test_files.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace tarvik {
namespace bank_error {
// How a failed expectation shows an error: its kind and place.
void PrintTo(const BankError& error, std::ostream* out) {
    const BankPlace& place = PlaceOf(error);
    *out << "bank error #" << error.index() << " at "
         << std::string(place.file.begin(), place.file.end()) << ":" << place.line;
}
}  // namespace bank_error
namespace {

namespace be = bank_error;
using test::ReadBytes;
using test::WriteBytes;

using test::HexData;
using test::HexRecord;

std::string Repeat(std::string_view piece, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

BankBytes Filled(std::array<std::uint8_t, 4> word) {
    BankBytes bytes;
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = word[i % 4];
    return bytes;
}

struct File {
    std::string name;
    std::string bytes;
    std::optional<unsigned> slot{};
    std::optional<unsigned> from{};
};

// The bytes of program `program` of a corpus bank.
std::vector<std::uint8_t> ProgramOf(const std::string& bank, std::size_t program) {
    const std::string bytes = ReadBytes(test::DataDir() / (bank + ".bin"));
    return {bytes.begin() + static_cast<long>(program * kProgramBytes),
            bytes.begin() + static_cast<long>((program + 1) * kProgramBytes)};
}

// The image of the default fill with these programs in their slots.
BankBytes Programs(const std::vector<std::pair<std::size_t, std::vector<std::uint8_t>>>& programs) {
    BankBytes bytes = Filled(kNoOperation);
    for (const auto& [slot, program] : programs) {
        std::copy(program.begin(), program.end(),
                  bytes.begin() + static_cast<long>(slot * kProgramBytes));
    }
    return bytes;
}

// How an array's values are written.
struct ArrayStyle {
    std::size_t perRow = 4;
    std::string lineEnd = "\n";
    bool lastComma = true;  // a comma after the last value too
    // The literal of the i-th value.
    std::function<std::string(std::uint8_t, std::size_t)> literal = [](std::uint8_t byte,
                                                                       std::size_t) {
        char text[8];
        std::snprintf(text, sizeof text, "0x%02X", byte);
        return std::string(text);
    };
};

// An array: its declaration line (with what may follow the brace), then the
// values, perRow to a line, and "};".
std::string ArrayText(const std::string& declaration, const std::vector<std::uint8_t>& bytes,
                      const ArrayStyle& style = {}) {
    std::string text = declaration + style.lineEnd;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        text += style.literal(bytes[i], i);
        if (i + 1 < bytes.size() || style.lastComma) text += ",";
        if ((i + 1) % style.perRow == 0 || i + 1 == bytes.size()) text += style.lineEnd;
    }
    return text + "};" + style.lineEnd;
}

// n arrays of `count` values each, as tarvik writes them but with LF: array
// k's declaration stands at line 1 + k * (2 + count / 4).
std::string Arrays(std::size_t n, std::size_t count) {
    std::string text;
    for (std::size_t k = 0; k < n; ++k) {
        text += ArrayText("const unsigned char ROM_0" + std::to_string(k) + "[] PROGMEM = {",
                          std::vector<std::uint8_t>(count, static_cast<std::uint8_t>(k)));
    }
    return text;
}

std::string Ascii(std::u16string_view text) {
    return std::string(text.begin(), text.end());
}

class BankImageTest : public ::testing::Test {
protected:
    // Adds the files in turn; the first problem, if any.
    std::optional<BankError> Build(BankImage& image, const std::vector<File>& files) {
        for (std::size_t i = 0; i < files.size(); ++i) {
            WriteBytes(dir_ / files[i].name, files[i].bytes);
            const BankSource source{(dir_ / files[i].name).u16string(), files[i].slot,
                                    files[i].from};
            if (auto error = image.Add(source, NativeFileSystem())) return error;
        }
        return std::nullopt;
    }

    // A place in a file of the test.
    BankPlace At(const std::string& name, std::size_t line) const {
        return {(dir_ / name).u16string(), line};
    }
    std::u16string Path(const std::string& name) const { return (dir_ / name).u16string(); }

    test::TempDir dir_;
};

TEST_F(BankImageTest, PlacesEveryByteAtItsAddress) {
    // A UTF-8 mark, blank lines, CR LF and LF, lower case, a start record, a
    // segment and a linear address, no end record.
    std::string lower = HexRecord(0, 0x0FFE, {0xBC, 0xDE});
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return static_cast<char>(std::tolower(c)); });
    const std::string hex = "\xEF\xBB\xBF" + HexRecord(0, 0x0000, {1, 2, 3}) + "\r\n\r\n" +
                            HexRecord(5, 0, {0, 0, 0, 0}) + "\n" +  //
                            HexRecord(2, 0, {0x00, 0x20}) + "\n" +  // base 0x200
                            HexData(0x0010, {0xAA}) +               //
                            HexRecord(4, 0, {0x00, 0x00}) + "\n" +  // base 0
                            lower + "\n   \n";
    BankImage image(kNoOperation);
    ASSERT_EQ(Build(image, {{"a.hex", hex, {}}, {"b.BIN", "\x01\x02", {}}}), std::nullopt);

    BankBytes expected = Filled(kNoOperation);
    expected[0] = 1, expected[1] = 2, expected[2] = 3;
    expected[0x210] = 0xAA;
    expected[0xFFE] = 0xBC, expected[0xFFF] = 0xDE;
    EXPECT_EQ(image.bytes(), expected);
    ASSERT_EQ(image.skipped().size(), 1u);
    EXPECT_EQ(image.skipped()[0].place, At("a.hex", 3));
    EXPECT_EQ(image.skipped()[0].type, 5);
    // The .bin agrees with the bytes the first file gave: they stay the first's.
    EXPECT_EQ(image.SourcesOf(0), std::vector<std::u16string_view>{Path("a.hex")});
    EXPECT_EQ(image.FilledBytesOf(0), 512u - 3u);
    EXPECT_EQ(image.SourcesOf(3), std::vector<std::u16string_view>{});
}

// The end record ends the data; what is no record after it is passed over.
TEST_F(BankImageTest, TheEndRecordEndsTheFile) {
    BankImage image(kNoOperation);
    ASSERT_EQ(Build(image, {{"e.hex", HexData(0, {9}) + ":00000001FF\n\x1B[2Jjunk\n:zz\n", {}}}),
              std::nullopt);
    BankBytes expected = Filled(kNoOperation);
    expected[0] = 9;
    EXPECT_EQ(image.bytes(), expected);
}

// A --slot file's one program goes to its slot, wherever the file put it.
TEST_F(BankImageTest, SlotsMoveOneProgram) {
    BankImage image({0xFF, 0xFF, 0xFF, 0xFF});
    const std::string program5 =
        HexRecord(4, 0, {0x00, 0x01}) + "\n" + HexData(0x0A04, {1, 2, 3, 4});
    ASSERT_EQ(Build(image, {{"p.hex", program5, 1u}, {"q.bin", std::string(512, '\x42'), 7u}}),
              std::nullopt);
    BankBytes expected = Filled({0xFF, 0xFF, 0xFF, 0xFF});
    for (std::size_t i = 0; i < 4; ++i) expected[0x204 + i] = static_cast<std::uint8_t>(i + 1);
    std::fill(expected.begin() + 0xE00, expected.end(), 0x42);
    EXPECT_EQ(image.bytes(), expected);
}

// Random images cut into records of random lengths, shuffled and spread over
// several files, sometimes behind extended addresses, give the image back;
// what no record covers keeps the fill.
TEST_F(BankImageTest, RandomRecordsInAnyOrderGiveTheImage) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        const auto below = [&random](std::size_t n) {
            return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
        };
        BankBytes expected = Filled(kNoOperation);
        std::vector<std::string> records;
        for (std::size_t at = 0; at < kBankBytes;) {
            const std::size_t length = std::min<std::size_t>(1 + below(255), kBankBytes - at);
            if (below(5) != 0) {  // some stretches stay empty
                std::vector<std::uint8_t> data(length);
                for (std::uint8_t& byte : data) byte = static_cast<std::uint8_t>(below(256));
                std::copy(data.begin(), data.end(), expected.begin() + static_cast<long>(at));
                std::string record = HexRecord(0, static_cast<std::uint16_t>(at), data);
                if (below(3) == 0) record = HexRecord(4, 0, {0, 0}) + "\r\n" + record;
                records.push_back(record + (below(2) ? "\n" : "\r\n"));
            }
            at += length;
        }
        std::shuffle(records.begin(), records.end(), random);
        std::vector<File> files(1 + below(4));
        for (std::size_t i = 0; i < files.size(); ++i) {
            files[i].name = std::string("f").append(std::to_string(seed)).append("_");
            files[i].name.append(std::to_string(i)).append(".hex");
        }
        for (const std::string& record : records) files[below(files.size())].bytes += record;

        BankImage image(kNoOperation);
        ASSERT_EQ(Build(image, files), std::nullopt);
        EXPECT_EQ(image.bytes(), expected);
    }
}

// Each problem is named with its place and values, and the image stays as
// the files before it left it.
TEST_F(BankImageTest, ProblemsKeepTheFileOut) {
    const std::string first = HexData(0x0100, {0x11, 0x22});
    struct Case {
        File file;
        BankError error;
    };
    const Case cases[] = {
        {{"x.txt", first, {}}, be::UnknownFileKind{At("x.txt", 0)}},
        {{"x.hex", first + "hello\n", {}}, be::NotARecord{At("x.hex", 2)}},
        {{"x.hex", first + ":00000001FG\n", {}}, be::BadCharacter{At("x.hex", 2), u'G', 11}},
        {{"x.hex", ":00000001F\n", {}}, be::OddDigitCount{At("x.hex", 1)}},
        {{"x.hex", ":0000\n", {}}, be::TooShort{At("x.hex", 1)}},
        {{"x.hex", ":0200000001FF\n", {}}, be::CountMismatch{At("x.hex", 1), 2, 1}},
        {{"x.hex", ":0100000001FF\n", {}}, be::BadChecksum{At("x.hex", 1), 0xFF, 0xFE}},
        {{"x.hex", HexRecord(6, 0, {}) + "\n", {}}, be::UnknownType{At("x.hex", 1), 6}},
        {{"x.hex", HexData(0x0FFF, {1, 2}), {}}, be::BeyondBank{At("x.hex", 1), 0x1000}},
        {{"x.hex", HexRecord(4, 0, {0, 1}) + "\n" + HexData(0, {1}), {}},
         be::BeyondBank{At("x.hex", 2), 0x10000}},
        {{"x.bin", std::string(4097, 'a'), {}}, be::TooLarge{At("x.bin", 0), 4097, 4096}},
        {{"x.bin", std::string(513, 'a'), 3u}, be::TooLarge{At("x.bin", 0), 513, 512}},
        {{"x.hex", HexData(0x01FE, {1, 2, 3}), 3u}, be::SpansPrograms{At("x.hex", 1), 3, 510, 512}},
        {{"x.hex", HexData(0x0101, {0x23}), {}},
         be::Conflict{At("x.hex", 1), 0x101, 0x23, 0x22, At("first.hex", 1)}},
        {{"x.hex", HexData(0x0300, {1}) + HexData(0x0300, {2}), {}},
         be::Conflict{At("x.hex", 2), 0x300, 2, 1, At("x.hex", 1)}},
        // A UTF-8 mark stands only before the first line.
        {{"x.hex", HexData(0, {1}) + "\xEF\xBB\xBF" + HexData(1, {2}), {}},
         be::NotARecord{At("x.hex", 2)}},
        // An extended address record takes exactly two data bytes.
        {{"x.hex", ":00000004FC\n" + HexData(0, {1}), {}}, be::BadAddressRecord{At("x.hex", 1), 0}},
        {{"x.hex", HexRecord(4, 0, {0, 0, 0, 0}) + "\n", {}},
         be::BadAddressRecord{At("x.hex", 1), 4}},
        {{"x.hex", HexRecord(2, 0, {0x10}) + "\n", {}}, be::BadAddressRecord{At("x.hex", 1), 1}},
        // Files joined into one: the second's records follow the first's end.
        {{"x.hex", HexData(0, {9}) + ":00000001FF\n\n" + HexData(0x200, {8}) + ":00000001FF\n", {}},
         be::RecordAfterEnd{At("x.hex", 4), 2}},
        // Files that give no data at all.
        {{"x.hex", "", {}}, be::NoData{At("x.hex", 0)}},
        {{"x.hex", ":00000001FF\r\n", 3u}, be::NoData{At("x.hex", 0)}},
        {{"x.bin", "", 3u}, be::NoData{At("x.bin", 0)}},
        // A line longer than any record, however long.
        {{"x.hex", ":" + std::string(300000, '0') + "\n", {}}, be::LineTooLong{At("x.hex", 1)}},
        // Headers: every array a program of 512 bytes, at most eight, every value a byte.
        {{"x.h", Arrays(1, 508)}, be::ArraySize{At("x.h", 1), 508}},
        {{"x.h", Arrays(2, 512) + Arrays(1, 513)}, be::ArraySize{At("x.h", 261), 513}},
        {{"x.h", Arrays(1, 0)}, be::ArraySize{At("x.h", 1), 0}},
        {{"x.h", ArrayText("const unsigned char a[600] = {", std::vector<std::uint8_t>(512))},
         be::ArraySize{At("x.h", 1), 600}},
        {{"x.H", Arrays(9, 512)}, be::TooManyArrays{At("x.H", 1 + 8 * 130)}},
        {{"x.h", "a[] = {\n1, 256,\n};\n"}, be::NotAByte{At("x.h", 2), u"256"}},
        {{"x.h", "a[] = {\n1,\n -1,\n};\n"}, be::NotAByte{At("x.h", 3), u"-1"}},
        {{"x.h", "a[] = {0x1G};\n"}, be::NotAByte{At("x.h", 1), u"0x1G"}},
        {{"x.h", "a[] = {08};\n"}, be::NotAByte{At("x.h", 1), u"08"}},  // octal
        {{"x.h", "a[] = {'a'};\n"}, be::NotAByte{At("x.h", 1), u"'a'"}},
        {{"x.h", "a[] = {\n#if 0\n'a',\n#endif\n1, 2};\n"}, be::ArraySize{At("x.h", 1), 2}},
        {{"x.h", "a[] = {1 /* one */ 2};\n"}, be::NotAByte{At("x.h", 1), u"1 2"}},
        {{"x.h", "a[] = {1,\n,2};\n"}, be::NotAByte{At("x.h", 2), u","}},
        {{"x.h", "a[] = {{1, 2}};\n"}, be::NotAByte{At("x.h", 1), u"{1"}},
        {{"x.h", "const unsigned char* const all[] = {ROM_00, ROM_01};\n"},
         be::NotAByte{At("x.h", 1), u"ROM_00"}},
        {{"x.h", "a[] = {" + std::string(100, '7') + "};\n"},
         be::NotAByte{At("x.h", 1), std::u16string(40, u'7') + u"..."}},
        {{"x.h", "\n\nconst unsigned char a[] =\n{\n1,\n"}, be::UnclosedArray{At("x.h", 3)}},
        {{"x.h", Arrays(1, 512) + "/* the end\n\n"}, be::UnclosedComment{At("x.h", 131)}},
        // A "//" comment ending in 能, whose second byte in Shift-JIS is a
        // backslash: a compiler joins the next row to the comment.
        {{"x.h", "a[] = {\n" + Repeat("0,0,0,0,\n", 64) + "// \x8D\x82\x8B\x40\x94\x5C\n" +
                     Repeat("0,0,0,0,\n", 64) + "};\n"},
         be::ArraySize{At("x.h", 1), 508}},
        {{"x.h", "\xFE\xFF" + std::string("\0a\0[\0]", 6)},
         be::NotOpened{At("x.h", 0), Cause::Of(Cause::Code::BigEndianText)}},
        {{"x.h", ""}, be::NoData{At("x.h", 0)}},
        {{"x.h", "// only words\n#define PROGRAMS 8\n"}, be::NoData{At("x.h", 0)}},
        {{"x.h", Arrays(2, 512), {}, 5u}, be::NoProgram{At("x.h", 0), 5}},
        {{"x.hex", HexData(0x0300, {1}), {}, 0u}, be::NoProgram{At("x.hex", 0), 0}},
        {{"x.h", Arrays(2, 512), 3u}, be::SpansPrograms{At("x.h", 132), 3, 0, 512}},
        // Taking one program of a file that is no bank.
        {{"x.hex", HexData(0x0FFF, {1, 2}), {}, 7u}, be::BeyondBank{At("x.hex", 1), 0x1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.bytes.substr(0, 40));
        BankImage image(kNoOperation);
        ASSERT_EQ(Build(image, {{"first.hex", first, {}}}), std::nullopt);
        const BankBytes before = image.bytes();
        const std::optional<BankError> error = Build(image, {{"first.hex", first, {}}, c.file});
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(*error, c.error);
        EXPECT_EQ(image.bytes(), before);
    }

    BankImage image(kNoOperation);
    const std::optional<BankError> missing =
        image.Add({Path("missing.hex"), {}}, NativeFileSystem());
    ASSERT_TRUE(missing.has_value());
    const auto* notOpened = std::get_if<be::NotOpened>(&*missing);
    ASSERT_NE(notOpened, nullptr);
    EXPECT_EQ(notOpened->place, At("missing.hex", 0));
    EXPECT_EQ(notOpened->cause.code, Cause::Code::System);
    EXPECT_FALSE(notOpened->cause.systemText.empty());
}

// The arrays of a bank are those the default conversion makes of the same
// bank in 4-byte records.
TEST_F(BankImageTest, HeaderHoldsTheArraysOfTheDefaultConversion) {
    const std::string hex = ReadBytes(test::DataDir() / "bank1.hex");
    BankImage image(kNoOperation);
    ASSERT_EQ(Build(image, {{"bank.hex", hex, {}}}), std::nullopt);
    const std::string bin = ReadBytes(test::DataDir() / "bank1.bin");
    EXPECT_TRUE(
        std::equal(image.bytes().begin(), image.bytes().end(), bin.begin(), bin.end(),
                   [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); }));

    const std::unique_ptr<NarrowEncoder> encoder = MakeNativeNarrowEncoder();
    ASSERT_TRUE(
        ConvertFile((dir_ / "bank.hex").u16string(), {NativeFileSystem(), *encoder}).converted());
    const std::u16string header = BankHeader(image);
    std::string arrays;  // the header without its comment lines
    for (std::size_t at = 0; at < header.size();) {
        const std::size_t end = header.find(u'\n', at) + 1;
        if (header.compare(at, 3, u"// ") != 0)
            arrays.append(header.begin() + at, header.begin() + end);
        at = end;
    }
    EXPECT_EQ(arrays, ReadBytes(dir_ / "bank.h"));
    EXPECT_TRUE(
        header.starts_with(u"// ROM_00: from " + Path("bank.hex") +
                           u" (all 512 bytes)\r\nconst unsigned char ROM_00[] PROGMEM = {\r\n"));
}

// The real banks of the shared corpus, as an FV-1 assembler wrote them, give
// the images beside them.
TEST_F(BankImageTest, RealBanksGiveTheirImages) {
    TARVIK_SHARED_CORPUS_OR_SKIP(banks, "fv1-banks");
    std::size_t read = 0;
    for (const auto& entry : std::filesystem::directory_iterator(banks)) {
        if (entry.path().extension() != ".hex") continue;
        SCOPED_TRACE(entry.path().filename().string());
        BankImage image(kNoOperation);
        ASSERT_EQ(Build(image, {{"bank.hex", ReadBytes(entry.path()), {}}}), std::nullopt);
        std::filesystem::path bin = entry.path();
        const std::string expected = ReadBytes(bin.replace_extension(".bin"));
        EXPECT_TRUE(std::equal(
            image.bytes().begin(), image.bytes().end(), expected.begin(), expected.end(),
            [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); }));
        ++read;
    }
    EXPECT_GT(read, 0u);
}

// A C header is read as its writer meant it and a compiler reads it: the
// arrays of byte literals are programs 0, 1, ... in the order they stand.
TEST_F(BankImageTest, HeadersGiveTheirArraysAsPrograms) {
    // tarvik's own bank header and the window's conversion of a HEX file.
    BankImage bank1(kNoOperation);
    WriteBytes(dir_ / "bank1.hex", ReadBytes(test::DataDir() / "bank1.hex"));
    ASSERT_EQ(bank1.Add({Path("bank1.hex")}, NativeFileSystem()), std::nullopt);
    const std::string tarviks = Ascii(BankHeader(bank1));
    WriteBytes(dir_ / "bank2.hex", ReadBytes(test::DataDir() / "bank2.hex"));
    const std::unique_ptr<NarrowEncoder> encoder = MakeNativeNarrowEncoder();
    ASSERT_TRUE(ConvertFile(Path("bank2.hex"), {NativeFileSystem(), *encoder}).converted());
    const std::string windows = ReadBytes(dir_ / "bank2.h");

    // The FV-1 assembler's shape: a comment, per program "const unsigned char
    // progN[] = {", rows of eight literals, no comma after the last; program 3
    // begins on its declaration line.
    std::string vendor = "// FV-1 program bank\r\n\r\n";
    for (std::size_t program = 0; program < kProgramsPerBank; ++program) {
        ArrayStyle style;
        style.perRow = 8;
        style.lineEnd = "\r\n";
        style.lastComma = false;
        std::string text =
            ArrayText("const unsigned char prog" + std::to_string(program) + "[] = {",
                      ProgramOf("bank3", program), style) +
            "\r\n";
        if (program == 3) text.erase(text.find("{\r\n") + 1, 2);
        vendor += text;
    }
    std::u16string vendorText(vendor.begin(), vendor.end());
    vendorText.insert(2, u" ウェット／ドライ");  // "// FV-1 ..." keeps a Japanese note
    const std::string utf8 =
        "\xEF\xBB\xBF// FV-1 program bank \xE3\x82\xA6\n" + vendor.substr(vendor.find("\r\n") + 2);

    // Every form of literal a compiler takes for a byte, comments and blank
    // lines between the rows, preprocessor lines, braces that only group,
    // declarations that hold no bytes, and comments in Shift-JIS.
    ArrayStyle mixed;
    mixed.perRow = 3;
    mixed.literal = [](std::uint8_t byte, std::size_t i) {
        char text[16];
        switch (i % 5) {
            case 0:
                std::snprintf(text, sizeof text, "%u", byte);
                break;
            case 1:
                std::snprintf(text, sizeof text, "0x%x", byte);
                break;
            case 2:
                std::snprintf(text, sizeof text, "0%o", byte);
                break;
            case 3:
                std::snprintf(text, sizeof text, "%uu", byte);
                break;
            default:
                std::snprintf(text, sizeof text, "0X%02XUL", byte);
                break;
        }
        return std::string(text);
    };
    std::string commented =
        ArrayText("static const uint8_t first[512] PROGMEM = {", ProgramOf("bank4", 5), mixed);
    commented.insert(commented.find("\n", 200) + 1, "\n  // \x83\x5C\x83\x74\x83\x67 (soft)\n\n");
    commented.insert(commented.find("\n", 900) + 1, "/* \x94\x5C\n \\\n */ \n");
    const std::string grouping =
        "#pragma once\n#include <avr/pgmspace.h>\n#define NAME \"a[] = {1};\" \\\n  \"more\"\n"
        "#ifdef __cplusplus\nextern \"C\" {\n#endif\n"
        "const char name[] = \"{,}\";\nstatic const int kCount = 2;\n"
        "struct Pair { unsigned char a[2]; } pair = {{1, 2}};\n" +
        commented +
        // What #if 0 leaves out, a C++ initializer without '=', a function's body.
        "#if 0\nconst unsigned char old[] = {1, 2};\n# else // the new one\n" +
        ArrayText("const unsigned char second[] {", ProgramOf("bank4", 6)) + "#endif\n" +
        "inline void Copy(const unsigned char from[], unsigned char* to) { to[0] = from[0]; }\n"
        "#if 1\n#elif B\nconst unsigned char b[] = {3};\n#else\n#if X\n#endif\nc[] = {4};\n"
        "#endif\n#ifdef __cplusplus\n}\n#endif\n";

    // Each program's name is its array's, but where it only numbers the
    // program (ROM_03, prog3).
    struct Case {
        const char* what;
        File file;
        BankBytes image;
        std::vector<std::u16string> names{};
    };
    const Case cases[] = {
        {"tarvik's bank header", {"tarvik.h", tarviks}, bank1.bytes()},
        {"the window's output",
         {"windows.h", windows},
         Programs({{0, ProgramOf("bank2", 0)},
                   {1, ProgramOf("bank2", 1)},
                   {2, ProgramOf("bank2", 2)},
                   {3, ProgramOf("bank2", 3)},
                   {4, ProgramOf("bank2", 4)},
                   {5, ProgramOf("bank2", 5)},
                   {6, ProgramOf("bank2", 6)},
                   {7, ProgramOf("bank2", 7)}})},
        {"the vendor's UTF-16 with its mark",
         {"vendor.h", "\xFF\xFE" + test::Utf16Le(vendorText)},
         {}},
        {"UTF-16 without mark", {"nomark.h", test::Utf16Le(vendorText)}, {}},
        {"UTF-8 with its mark", {"utf8.H", utf8}, {}},
        {"literals, comments, grouping",
         {"mixed.h", grouping},
         Programs({{0, ProgramOf("bank4", 5)}, {1, ProgramOf("bank4", 6)}}),
         {u"first", u"second"}},
    };
    const std::string bank3 = ReadBytes(test::DataDir() / "bank3.bin");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BankImage image(kNoOperation);
        ASSERT_EQ(Build(image, {c.file}), std::nullopt);
        if (c.image == BankBytes{}) {
            EXPECT_TRUE(std::equal(
                image.bytes().begin(), image.bytes().end(), bank3.begin(), bank3.end(),
                [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); }));
        } else {
            EXPECT_EQ(image.bytes(), c.image);
        }
        EXPECT_EQ(image.SourcesOf(0), std::vector<std::u16string_view>{Path(c.file.name)});
        for (std::size_t program = 0; program < kProgramsPerBank; ++program) {
            EXPECT_EQ(image.NameOf(program),
                      program < c.names.size() ? c.names[program] : std::u16string()) << program;
        }
    }
    // A name goes with its program to the slot it is put in.
    BankImage moved(kNoOperation);
    ASSERT_EQ(Build(moved, {{"mixed.h", grouping, 6, 1}}), std::nullopt);
    EXPECT_EQ(moved.NameOf(6), u"second");
    EXPECT_EQ(moved.NameOf(1), u"");
}

// --from N takes program N of a file's bank into slot N, or into the slot
// --slot names.
TEST_F(BankImageTest, FromTakesOneProgramOfABank) {
    std::string header;
    for (std::size_t program = 0; program < kProgramsPerBank; ++program) {
        header +=
            ArrayText("const unsigned char ROM_0" + std::to_string(program) + "[] PROGMEM = {",
                      ProgramOf("bank4", program));
    }
    // The open-source assembler's binary for slot 2: 1,024 zero bytes first.
    const std::vector<std::uint8_t> b2 = ProgramOf("bank2", 2);
    const std::string assembled =
        std::string(2 * kProgramBytes, '\0') + std::string(b2.begin(), b2.end());
    const std::vector<std::uint8_t> zeros(kProgramBytes, 0);
    const std::string bank1 = ReadBytes(test::DataDir() / "bank1.hex");
    const std::string bank2 = ReadBytes(test::DataDir() / "bank2.bin");
    struct Case {
        const char* what;
        std::vector<File> files;
        BankBytes image;
    };
    const Case cases[] = {
        {"--from 3", {{"a.hex", bank1, {}, 3u}}, Programs({{3, ProgramOf("bank1", 3)}})},
        {"--from 3 --slot 0", {{"d.h", header, 0u, 3u}}, Programs({{0, ProgramOf("bank4", 3)}})},
        {"two programs of one header",
         {{"d.h", header, {}, 1u}, {"d.h", header, 0u, 4u}},
         Programs({{1, ProgramOf("bank4", 1)}, {0, ProgramOf("bank4", 4)}})},
        {"--from 7 --slot 2 of a .bin, --from 0 of a .hex",
         {{"b.bin", bank2, 2u, 7u}, {"a.hex", bank1, {}, 0u}},
         Programs({{2, ProgramOf("bank2", 7)}, {0, ProgramOf("bank1", 0)}})},
        {"--slot of a header with one array",
         {{"one.h", ArrayText("unsigned char p[] = {", ProgramOf("bank3", 6)), 5u}},
         Programs({{5, ProgramOf("bank3", 6)}})},
        {"the assembler's binary for slot 2",
         {{"p2.bin", assembled}},
         Programs({{0, zeros}, {1, zeros}, {2, b2}})},
        {"the same, --from 2", {{"p2.bin", assembled, {}, 2u}}, Programs({{2, b2}})},
        {"the same, --from 2 --slot 0", {{"p2.bin", assembled, 0u, 2u}}, Programs({{0, b2}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BankImage image(kNoOperation);
        ASSERT_EQ(Build(image, c.files), std::nullopt);
        EXPECT_EQ(image.bytes(), c.image);
    }
}

// A raw image taken whole whose first programs are all zeros before one that
// is not, as the assembler writes a program for a later slot, is noted with
// the program after the zeros; the bytes go into the bank as they are.
TEST_F(BankImageTest, ZeroProgramsBeforeDataAreNoted) {
    const std::string program = std::string(4, '\0') + "\x80\x00\x00\x11";
    const auto zeros = [](std::size_t count) { return std::string(count, '\0'); };
    struct Case {
        const char* what;
        File file;
        std::vector<unsigned> noted;  // the programs after the zeros, one a file
    };
    const Case cases[] = {
        {"slot 3", {"p3.bin", zeros(3 * kProgramBytes) + program}, {3}},
        {"slot 1", {"p1.bin", zeros(kProgramBytes) + program}, {1}},
        {"slot 7, the program whole",
         {"p7.bin", zeros(7 * kProgramBytes) + zeros(511) + "\x01"},
         {7}},
        {"zeros beyond a whole program", {"p.bin", zeros(kProgramBytes + 100) + "\x01"}, {1}},
        {"data in program 0", {"p0.bin", program + zeros(3 * kProgramBytes)}, {}},
        {"program 0 not whole zeros", {"p.bin", zeros(kProgramBytes - 1) + "\x01"}, {}},
        {"only zeros", {"z.bin", zeros(kBankBytes)}, {}},
        {"--from 3", {"p3.bin", zeros(3 * kProgramBytes) + program, {}, 3u}, {}},
        {"--from 3 --slot 0", {"p3.bin", zeros(3 * kProgramBytes) + program, 0u, 3u}, {}},
        {"a .hex file", {"p3.hex", HexData(3 * kProgramBytes - 4, {0, 0, 0, 0, 1})}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BankImage image(kNoOperation);
        ASSERT_EQ(Build(image, {c.file}), std::nullopt);
        std::vector<ZeroPadding> expected;
        for (const unsigned after : c.noted) expected.push_back({At(c.file.name, 0), after});
        EXPECT_EQ(image.zeroPaddings(), expected);
    }
    // Each file is noted; a file with a problem (here a conflict with the
    // zeros of a.bin) leaves no note.
    BankImage image(kNoOperation);
    ASSERT_EQ(Build(image, {{"a.bin", zeros(2 * kProgramBytes) + program},
                            {"b.bin", zeros(2 * kProgramBytes) + program}}),
              std::nullopt);
    EXPECT_NE(Build(image, {{"c.bin", zeros(kProgramBytes) + "\x01"}}), std::nullopt);
    EXPECT_EQ(image.zeroPaddings(),
              (std::vector<ZeroPadding>{{At("a.bin", 0), 2}, {At("b.bin", 0), 2}}));
}

// A file that repeats a piece without end, counting what is read of it.
class EndlessFiles final : public FileSystem {
public:
    explicit EndlessFiles(std::string piece) : piece_(std::move(piece)) {}

    OpenResult<ByteReader> OpenInput(std::u16string_view) override {
        return {std::make_unique<Reader>(piece_, read_), {}};
    }
    OpenResult<ByteWriter> CreateOutput(std::u16string_view) override { return {}; }
    FileId Identify(std::u16string_view) override { return {}; }
    FileKind KindOf(std::u16string_view) override { return FileKind::Other; }
    OpenResult<StagedFile> Stage(std::u16string_view) override { return {}; }

    std::uint64_t read() const { return read_; }

private:
    class Reader final : public ByteReader {
    public:
        Reader(const std::string& piece, std::uint64_t& read) : piece_(piece), read_(read) {}
        std::size_t Read(char* buffer, std::size_t size) override {
            for (std::size_t i = 0; i < size; ++i) buffer[i] = piece_[(read_ + i) % piece_.size()];
            read_ += size;
            return size;
        }
        FileId Id() const override { return {}; }

    private:
        const std::string& piece_;
        std::uint64_t& read_;
    };

    std::string piece_;
    std::uint64_t read_ = 0;
};

// An endless file, such as a link to /dev/zero, is read no further than any
// source can be long: a .bin one byte beyond the bank, any other file one
// byte beyond kMaxSourceBytes.
TEST(BankImageLimits, EndlessFilesAreReadNoFurtherThanAnySource) {
    struct Case {
        std::u16string name;
        std::string piece;
        std::optional<unsigned> slot{};
        std::optional<std::uint64_t> room{};  // a .bin's: it is too large for it
    };
    const Case cases[] = {
        {u"z.bin", std::string(1, '\0'), {}, 4096},
        {u"z.bin", "\x80", 3u, 512},
        {u"z.hex", std::string(1, '\0')},
        {u"z.hex", "\n"},
        {u"z.hex", "\r\n"},
        {u"z.h", std::string(1, '\0')},
        {u"z.h", "// a comment\n"},
        {u"z.h", "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name.begin(), c.name.end()) + " of " + c.piece);
        EndlessFiles files(c.piece);
        BankImage image(kNoOperation);
        const std::optional<BankError> error = image.Add({c.name, c.slot}, files);
        const BankPlace place{c.name, 0};
        if (c.room) {
            EXPECT_EQ(error, BankError(be::TooLarge{place, kBankBytes + 1, *c.room}));
            EXPECT_EQ(files.read(), kBankBytes + 1);
        } else {
            EXPECT_EQ(error, BankError(be::SourceTooLarge{place, kMaxSourceBytes}));
            EXPECT_EQ(files.read(), kMaxSourceBytes + 1);
        }
        EXPECT_EQ(image.bytes(), Filled(kNoOperation));
    }
}

// What stands where a bank header is to be written: a header of ROM arrays
// may be replaced, nothing and no plain file are free, anything else would be
// lost.
TEST_F(BankImageTest, AnOutputPlaceIsJudgedBeforeItIsReplaced) {
    const std::string rom = "const unsigned char ROM_00[] PROGMEM = {";
    struct Case {
        std::string bytes;
        HeaderPlace place;
    };
    const Case cases[] = {
        {"", HeaderPlace::Free},
        {"\r\n \t\n", HeaderPlace::Free},
        {"// ROM_00: from a.hex\r\n" + rom + "\r\n0x00,0x00,0x00,0x11,\r\n};\r\n",
         HeaderPlace::RomArrays},
        {rom + "\r\n};\r\n", HeaderPlace::RomArrays},
        {"// bank\r\n\r\n" + rom + "0x00,0x01,\r\n", HeaderPlace::RomArrays},
        {"/* a\n   comment */\n\t" + rom + "\n", HeaderPlace::RomArrays},
        {"\xFF\xFE" + test::Utf16Le(u"// バンク\r\nconst unsigned char ROM_00[] PROGMEM = {\r\n"),
         HeaderPlace::RomArrays},
        {"// only a comment\n", HeaderPlace::Other},
        {"/* never closed\n" + rom + "\n", HeaderPlace::Other},
        {"#pragma once\n" + rom + "\n", HeaderPlace::Other},
        {"const unsigned char ROM_01[] PROGMEM = {\n", HeaderPlace::Other},
        {"const unsigned char prog0[] = {\n", HeaderPlace::Other},
        {":0400000001020304F2\n", HeaderPlace::Other},
        {"\xFE\xFF" + std::string("\0c\0o\0n", 6), HeaderPlace::Other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.substr(0, 30));
        WriteBytes(dir_ / "out.h", c.bytes);
        EXPECT_EQ(JudgeHeaderPlace(Path("out.h"), NativeFileSystem()), c.place);
    }
    EXPECT_EQ(JudgeHeaderPlace(Path("missing.h"), NativeFileSystem()), HeaderPlace::Free);
    std::filesystem::create_directory(dir_ / "folder.h");
    EXPECT_EQ(JudgeHeaderPlace(Path("folder.h"), NativeFileSystem()), HeaderPlace::Free);
#ifndef _WIN32
    // A pipe is written to as it is, never read: reading one would wait.
    ASSERT_EQ(mkfifo((dir_ / "pipe.h").c_str(), 0600), 0);
    EXPECT_EQ(JudgeHeaderPlace(Path("pipe.h"), NativeFileSystem()), HeaderPlace::Free);
#endif
}

}  // namespace
}  // namespace tarvik
