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
#include "hex_records.h"
#include "test_files.h"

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

    BankImage::Bytes expected = Filled(kNoOperation);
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
    BankImage::Bytes expected = Filled(kNoOperation);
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
        BankImage::Bytes expected = Filled(kNoOperation);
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.bytes.substr(0, 40));
        BankImage image(kNoOperation);
        ASSERT_EQ(Build(image, {{"first.hex", first, {}}}), std::nullopt);
        const BankImage::Bytes before = image.bytes();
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
    const std::string hex = ReadBytes(test::DataDir() / "bankA.hex");
    BankImage image(kNoOperation);
    ASSERT_EQ(Build(image, {{"bank.hex", hex, {}}}), std::nullopt);
    const std::string bin = ReadBytes(test::DataDir() / "bankA.bin");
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

}  // namespace
}  // namespace tarvik
