// A bank built from files: every byte at its address, and the problems that
// keep a file out of the bank.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bank_image.h"
#include "convert_file.h"
#include "test_files.h"

namespace tarvik {
namespace {

using Kind = BankError::Kind;
using test::ReadBytes;
using test::WriteBytes;

constexpr std::array<std::uint8_t, 4> kNop{0x00, 0x00, 0x00, 0x11};

// One Intel HEX record, upper case, without its line end.
std::string Record(std::uint8_t type, std::uint16_t address,
                   const std::vector<std::uint8_t>& data) {
    std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(data.size()),
                                    static_cast<std::uint8_t>(address >> 8),
                                    static_cast<std::uint8_t>(address & 0xFF), type};
    bytes.insert(bytes.end(), data.begin(), data.end());
    unsigned sum = 0;
    for (const std::uint8_t byte : bytes) sum += byte;
    bytes.push_back(static_cast<std::uint8_t>(0x100 - (sum & 0xFF)));
    std::string line = ":";
    for (const std::uint8_t byte : bytes) {
        line += "0123456789ABCDEF"[byte >> 4];
        line += "0123456789ABCDEF"[byte & 0xF];
    }
    return line;
}

std::string Data(std::uint16_t address, const std::vector<std::uint8_t>& data) {
    return Record(0, address, data) + "\n";
}

BankImage::Bytes Filled(std::array<std::uint8_t, 4> word) {
    BankImage::Bytes bytes;
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = word[i % 4];
    return bytes;
}

struct File {
    std::string name;
    std::string bytes;
    std::optional<unsigned> slot;
};

class BankImageTest : public ::testing::Test {
protected:
    // Adds the files in turn; the first problem, if any.
    std::optional<BankError> Build(BankImage& image, const std::vector<File>& files) {
        for (std::size_t i = 0; i < files.size(); ++i) {
            WriteBytes(dir_ / files[i].name, files[i].bytes);
            const BankSource source{(dir_ / files[i].name).u16string(), files[i].slot};
            if (auto error = image.Add(source, i, NativeFileSystem())) return error;
        }
        return std::nullopt;
    }

    test::TempDir dir_;
};

TEST_F(BankImageTest, PlacesEveryByteAtItsAddress) {
    // A UTF-8 mark, blank lines, CR LF and LF, lower case, a start record, a
    // segment and a linear address, no end record.
    std::string lower = Record(0, 0x0FFE, {0xBC, 0xDE});
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return static_cast<char>(std::tolower(c)); });
    const std::string hex = "\xEF\xBB\xBF" + Record(0, 0x0000, {1, 2, 3}) + "\r\n\r\n" +
                            Record(5, 0, {0, 0, 0, 0}) + "\n" +  //
                            Record(2, 0, {0x00, 0x20}) + "\n" +  // base 0x200
                            Data(0x0010, {0xAA}) +               //
                            Record(4, 0, {0x00, 0x00}) + "\n" +  // base 0
                            lower + "\n   \n";
    BankImage image(kNop);
    ASSERT_EQ(Build(image, {{"a.hex", hex, {}}, {"b.BIN", "\x01\x02", {}}}), std::nullopt);

    BankImage::Bytes expected = Filled(kNop);
    expected[0] = 1, expected[1] = 2, expected[2] = 3;
    expected[0x210] = 0xAA;
    expected[0xFFE] = 0xBC, expected[0xFFF] = 0xDE;
    EXPECT_EQ(image.bytes(), expected);
    ASSERT_EQ(image.skipped().size(), 1u);
    EXPECT_EQ(image.skipped()[0].place.line, 3u);
    EXPECT_EQ(image.skipped()[0].type, 5);
    // The .bin agrees with the bytes the first file gave: they stay the first's.
    EXPECT_EQ(image.SourcesOf(0), std::vector<std::size_t>{0});
    EXPECT_EQ(image.FilledBytesOf(0), 512u - 3u);
    EXPECT_EQ(image.SourcesOf(3), std::vector<std::size_t>{});
}

// The end record ends the reading; data after it is not read.
TEST_F(BankImageTest, TheEndRecordEndsTheFile) {
    BankImage image(kNop);
    ASSERT_EQ(
        Build(image, {{"e.hex", Data(0, {9}) + ":00000001FF\n" + Data(1, {8}) + "junk\n", {}}}),
        std::nullopt);
    BankImage::Bytes expected = Filled(kNop);
    expected[0] = 9;
    EXPECT_EQ(image.bytes(), expected);
}

// A --slot file's one program goes to its slot, wherever the file put it.
TEST_F(BankImageTest, SlotsMoveOneProgram) {
    BankImage image({0xFF, 0xFF, 0xFF, 0xFF});
    const std::string program5 = Record(4, 0, {0x00, 0x01}) + "\n" + Data(0x0A04, {1, 2, 3, 4});
    ASSERT_EQ(Build(image, {{"p.hex", program5, 1u}, {"q.bin", std::string(512, '\x42'), 7u}}),
              std::nullopt);
    BankImage::Bytes expected = Filled({0xFF, 0xFF, 0xFF, 0xFF});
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
        BankImage::Bytes expected = Filled(kNop);
        std::vector<std::string> records;
        for (std::size_t at = 0; at < kBankBytes;) {
            const std::size_t length = std::min<std::size_t>(1 + below(255), kBankBytes - at);
            if (below(5) != 0) {  // some stretches stay empty
                std::vector<std::uint8_t> data(length);
                for (std::uint8_t& byte : data) byte = static_cast<std::uint8_t>(below(256));
                std::copy(data.begin(), data.end(), expected.begin() + static_cast<long>(at));
                std::string record = Record(0, static_cast<std::uint16_t>(at), data);
                if (below(3) == 0) record = Record(4, 0, {0, 0}) + "\r\n" + record;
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

        BankImage image(kNop);
        ASSERT_EQ(Build(image, files), std::nullopt);
        EXPECT_EQ(image.bytes(), expected);
    }
}

std::string Describe(const BankError& error) {
    return "kind " + std::to_string(static_cast<int>(error.kind)) + " at " +
           std::to_string(error.place.source) + ":" + std::to_string(error.place.line) + " value " +
           std::to_string(error.value) + " other " + std::to_string(error.other) + " earlier " +
           std::to_string(error.earlier) + " column " + std::to_string(error.column) + " from " +
           std::to_string(error.at.source) + ":" + std::to_string(error.at.line);
}

// Each problem is named with its place and values, and the image stays as
// the files before it left it.
TEST_F(BankImageTest, ProblemsKeepTheFileOut) {
    const std::string first = Data(0x0100, {0x11, 0x22});
    struct Case {
        File file;
        std::string error;
    };
    const Case cases[] = {
        {{"x.txt", first, {}}, "kind 0 at 1:0 value 0 other 0 earlier 0 column 0 from 0:0"},
        {{"x.hex", first + "hello\n", {}},
         "kind 3 at 1:2 value 0 other 0 earlier 0 column 0 from 0:0"},
        {{"x.hex", first + ":00000001FG\n", {}},
         "kind 4 at 1:2 value 71 other 0 earlier 0 column 11 from 0:0"},
        {{"x.hex", ":00000001F\n", {}},
         "kind 5 at 1:1 value 0 other 0 earlier 0 column 0 from 0:0"},
        {{"x.hex", ":0000\n", {}}, "kind 6 at 1:1 value 0 other 0 earlier 0 column 0 from 0:0"},
        {{"x.hex", ":0200000001FF\n", {}},
         "kind 7 at 1:1 value 2 other 1 earlier 0 column 0 from 0:0"},
        {{"x.hex", ":0100000001FF\n", {}},
         "kind 8 at 1:1 value 255 other 254 earlier 0 column 0 from 0:0"},
        {{"x.hex", Record(6, 0, {}) + "\n", {}},
         "kind 9 at 1:1 value 6 other 0 earlier 0 column 0 from 0:0"},
        {{"x.hex", Data(0x0FFF, {1, 2}), {}},
         "kind 10 at 1:1 value 4096 other 0 earlier 0 column 0 from 0:0"},
        {{"x.hex", Record(4, 0, {0, 1}) + "\n" + Data(0, {1}), {}},
         "kind 10 at 1:2 value 65536 other 0 earlier 0 column 0 from 0:0"},
        {{"x.bin", std::string(4097, 'a'), {}},
         "kind 11 at 1:0 value 4097 other 4096 earlier 0 column 0 from 0:0"},
        {{"x.bin", std::string(513, 'a'), 3u},
         "kind 11 at 1:0 value 513 other 512 earlier 0 column 0 from 0:0"},
        {{"x.hex", Data(0x01FE, {1, 2, 3}), 3u},
         "kind 12 at 1:1 value 510 other 512 earlier 0 column 0 from 0:0"},
        {{"x.hex", Data(0x0101, {0x23}), {}},
         "kind 13 at 1:1 value 257 other 35 earlier 34 column 0 from 0:1"},
        {{"x.hex", Data(0x0300, {1}) + Data(0x0300, {2}), {}},
         "kind 13 at 1:2 value 768 other 2 earlier 1 column 0 from 1:1"},
        // A UTF-8 mark stands only before the first line.
        {{"x.hex", Data(0, {1}) + "\xEF\xBB\xBF" + Data(1, {2}), {}},
         "kind 3 at 1:2 value 0 other 0 earlier 0 column 0 from 0:0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.bytes.substr(0, 40));
        BankImage image(kNop);
        ASSERT_EQ(Build(image, {{"first.hex", first, {}}}), std::nullopt);
        const BankImage::Bytes before = image.bytes();
        const std::optional<BankError> error = Build(image, {{"first.hex", first, {}}, c.file});
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(Describe(*error), c.error);
        EXPECT_EQ(image.bytes(), before);
    }

    BankImage image(kNop);
    const std::optional<BankError> missing =
        image.Add({(dir_ / "missing.hex").u16string(), {}}, 0, NativeFileSystem());
    ASSERT_TRUE(missing.has_value());
    EXPECT_EQ(missing->kind, Kind::NotOpened);
    EXPECT_FALSE(missing->reason.empty());
}

// The arrays of a bank are those the default conversion makes of the same
// bank in 4-byte records.
TEST_F(BankImageTest, HeaderHoldsTheArraysOfTheDefaultConversion) {
    const std::string hex = ReadBytes(test::DataDir() / "bankA.hex");
    BankImage image(kNop);
    ASSERT_EQ(Build(image, {{"bank.hex", hex, {}}}), std::nullopt);
    const std::string bin = ReadBytes(test::DataDir() / "bankA.bin");
    EXPECT_TRUE(
        std::equal(image.bytes().begin(), image.bytes().end(), bin.begin(), bin.end(),
                   [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); }));

    const std::unique_ptr<NarrowEncoder> encoder = MakeNativeNarrowEncoder();
    ASSERT_TRUE(
        ConvertFile((dir_ / "bank.hex").u16string(), {NativeFileSystem(), *encoder}).converted());
    const std::u16string header = FormatBankHeader(image.bytes(), {});
    EXPECT_EQ(std::string(header.begin(), header.end()), ReadBytes(dir_ / "bank.h"));

    std::array<std::u16string, kProgramsPerBank> comments;
    comments[2] = u"// two\r\n";
    const std::u16string commented = FormatBankHeader(image.bytes(), comments);
    EXPECT_NE(commented.find(u"};\r\n// two\r\nconst unsigned char ROM_02[] PROGMEM = {\r\n"),
              std::u16string::npos);
}

}  // namespace
}  // namespace tarvik
