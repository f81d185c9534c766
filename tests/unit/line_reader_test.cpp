// Decoding input bytes into lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "failure.h"
#include "line_reader.h"
#include "memory_reader.h"

namespace tarvik {
namespace {

using namespace std::string_literals;

using test::MemoryReader;
using test::Reading;

Reading ReadAll(const std::string& bytes, ConversionMode mode, std::size_t chunk,
                std::size_t step) {
    MemoryReader source(bytes, {step});
    return test::ReadLines(source, mode, chunk);
}

// Reads bytes with many chunk and step sizes and checks that all agree.
std::vector<std::u16string> Lines(const std::string& bytes, ConversionMode mode) {
    const Reading reference = ReadAll(bytes, mode, LineReader::kDefaultChunkSize, bytes.size() + 1);
    EXPECT_TRUE(reference.started);
    for (const std::size_t chunk : {1u, 2u, 3u, 5u, 7u}) {
        for (const std::size_t step : {1u, 2u, 4u, 1000u}) {
            EXPECT_EQ(ReadAll(bytes, mode, chunk, step).lines, reference.lines)
                << "chunk " << chunk << ", step " << step;
        }
    }
    return reference.lines;
}

using Expected = std::vector<std::u16string>;
constexpr auto kHex = ConversionMode::Hex;
constexpr auto kHeader = ConversionMode::Header;

TEST(LineReader, SplitsLines) {
    struct Case {
        std::string bytes;
        Expected lines;
    };
    const Case cases[] = {
        {"", {}},
        {"\n", {u""}},
        {"a", {u"a"}},
        {"a\nb\n", {u"a", u"b"}},
        {"a\r\nb\r\n", {u"a", u"b"}},
        {"a\r\n\r\nb", {u"a", u"", u"b"}},
        {"a\rb\n", {u"a\rb"}},  // a lone CR stays
        {"a\r\r\n", {u"a\r"}},
        {"a\r", {u"a\r"}},
        {"a\n\x1A"
         "b\n",
         {u"a"}},  // Ctrl-Z ends the input
        {"a\x1A\nb", {u"a"}},
        {"a\r\x1A", {u"a\r"}},
        {"\x1A", {}},
        {std::string("\0\xFF\n", 3), {std::u16string{0, 0xFF}}},
        {"\xEF\xBB\xBFx", {u"\u00EF\u00BB\u00BFx"}},  // no mark in HEX mode
    };
    for (const Case& c : cases) EXPECT_EQ(Lines(c.bytes, kHex), c.lines) << c.bytes;
}

TEST(LineReader, HeaderModeEncodings) {
    struct Case {
        std::string bytes;
        Expected lines;
    };
    const std::string le = "a\0\r\0\n\0\xFF\x30\n\0"s;
    const Case cases[] = {
        {"", {}},
        {"a", {u"\uFFFD"}},  // a lone byte
        {"a\0"s, {u"a"}},
        {"\xFF\xFE" + le, {u"a", u"\u30FF"}},              // FF FE is skipped
        {le, {u"a", u"\u30FF"}},                           // no mark: UTF-16LE
        {"a\0b"s, {u"a\uFFFD"}},                           // an odd last byte
        {"hi\r\n"s, {u"\u6968\u0A0D"}},                    // single-byte text read as UTF-16LE
        {"\x00\xD8x\0"s, {std::u16string{0xD800, u'x'}}},  // unpaired surrogate kept
        {"\x1A\0a\0"s, {}},
        {"\xEF\xBB\xBF"
         "a\r\nb\xC3\xA9\n\xE6\x97\xA5\xF0\x9F\x8E\xB8",
         {u"a", u"b\u00E9", u"\u65E5\U0001F3B8"}},
        {"\xEF\xBB\xBF"
         "\x1A"
         "b",
         {}},
        {"\xEF\xBB", {u"\uBBEF"}},  // too short for a mark
    };
    for (const Case& c : cases) EXPECT_EQ(Lines(c.bytes, kHeader), c.lines);
}

TEST(LineReader, InvalidUtf8BecomesOneReplacementPerBrokenSequence) {
    struct Case {
        std::string bytes;
        std::u16string line;
    };
    const Case cases[] = {
        {"\x80", u"\uFFFD"},
        {"a\xC3", u"a\uFFFD"},                    // cut short at the end
        {"\xE6\x97x", u"\uFFFDx"},                // cut short inside
        {"\xC0\xAF", u"\uFFFD\uFFFD"},            // overlong
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // a surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"\xF0\x9F\x8E", u"\uFFFD"},
        {"\xFF\xFEz", u"\uFFFD\uFFFDz"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Lines("\xEF\xBB\xBF" + c.bytes, kHeader), Expected{c.line});
    }
}

TEST(LineReader, BigEndianMarkRefusesTheHeader) {
    EXPECT_FALSE(ReadAll("\xFE\xFF\0a"s, kHeader, 4, 1).started);
    EXPECT_TRUE(ReadAll("\xFE\xFF\0a"s, kHex, 4, 1).started);
}

TEST(LineReader, LongLineWithoutEnd) {
    const std::string line(1 << 20, 'x');
    EXPECT_EQ(Lines(line, kHex), Expected{std::u16string(line.size(), u'x')});
}

class FailingReader final : public ByteReader {
public:
    std::size_t Read(char* buffer, std::size_t) override {
        if (served_++ == 0) {
            buffer[0] = 'a';
            buffer[1] = '\n';
            return 2;
        }
        throw FileError(Failure::ReadInput, u"I/O error");
    }
    FileId Id() const override { return {}; }

private:
    int served_ = 0;
};

TEST(LineReader, ReadErrorsLeaveAsFileError) {
    FailingReader source;
    LineReader reader(source, kHex, 16);
    ASSERT_TRUE(reader.Start());
    std::u16string_view line;
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line, u"a");
    EXPECT_THROW(reader.ReadLine(line), FileError);
}

}  // namespace
}  // namespace tarvik
