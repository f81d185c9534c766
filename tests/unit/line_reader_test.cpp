// Decoding input bytes into lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "test_files.h"

#include "failure.h"
#include "line_reader.h"
#include "text.h"
#include "memory_reader.h"

namespace tarvik {
namespace {

using namespace std::string_literals;

using test::MemoryReader;
using test::Reading;

Reading ReadAll(const std::string& bytes, ConversionMode mode, std::size_t chunk,
                std::size_t step) {
    return test::ReadLines(std::make_unique<MemoryReader>(bytes, std::vector<std::size_t>{step}),
                           mode, chunk);
}

// The facts a watched reading of all bytes finds.
InputFacts FactsOf(const std::string& bytes, ConversionMode mode, std::size_t chunk = 3) {
    LineReader reader(std::make_unique<MemoryReader>(bytes, std::vector<std::size_t>{}), mode,
                      chunk);
    reader.Watch();
    EXPECT_TRUE(reader.Start());
    std::u16string_view line;
    while (reader.ReadLine(line)) {
    }
    return reader.facts();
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

// A header line is kept whole; a HEX line longer than any record is cut, and
// the rest of it up to its LF skipped.
TEST(LineReader, LongLines) {
    const std::string line(1 << 16, 'x');
    EXPECT_EQ(Lines(line, kHeader), Expected{std::u16string(line.size() / 2, u'\x7878')});
    const std::u16string cut(LineReader::kMaxHexLineLength, u'x');
    EXPECT_EQ(Lines(line, kHex), Expected{cut});
    EXPECT_EQ(Lines(line + "\r\n:00000001FF\r\n" + line + "\x1A" + "z", kHex),
              (Expected{cut, u":00000001FF", cut}));
    const std::string exact(LineReader::kMaxHexLineLength, 'y');
    EXPECT_EQ(Lines(exact + "\r\n" + exact + "y\r\n", kHex),
              (Expected{std::u16string(exact.size(), u'y'), std::u16string(exact.size(), u'y')}));
}

// With SplitLongLines, a header line longer than the piece comes in pieces
// that join into the line, the last one ending it; a surrogate pair is not
// cut; a CR inside a piece counts as a CR inside its line, once.
TEST(LineReader, LongHeaderLinesComeInPieces) {
    const std::u16string text = u"abcdefg\r\nab\U0001F600cdef\ngh\rijklmn\nxy";
    const std::string bytes = "\xFF\xFE" + test::Utf16Le(text);
    for (const std::size_t chunk : {1u, 2u, 5u, 64u}) {
        LineReader reader(std::make_unique<MemoryReader>(bytes, std::vector<std::size_t>{}),
                          kHeader, chunk);
        reader.Watch();
        reader.SplitLongLines(3);
        ASSERT_TRUE(reader.Start());
        std::vector<std::u16string> lines{u""};
        std::vector<std::size_t> pieces;
        std::u16string_view piece;
        while (reader.ReadLine(piece)) {
            // A line whole in memory may come whole; one that is not, in pieces.
            EXPECT_LE(piece.size(), reader.LastEndsLine() ? 3u + chunk : 3u);
            EXPECT_FALSE(!piece.empty() && IsHighSurrogate(piece.back()) && !reader.LastEndsLine());
            lines.back() += piece;
            pieces.push_back(piece.size());
            if (reader.LastEndsLine()) lines.emplace_back();
        }
        lines.pop_back();
        EXPECT_EQ(lines, (Expected{u"abcdefg", u"ab\U0001F600cdef", u"gh\rijklmn", u"xy"}))
            << "chunk " << chunk;
        EXPECT_EQ(reader.facts().crSplitLines, 1u);
    }
}

TEST(LineReader, FactsOfTheInput) {
    const InputFacts hex = FactsOf("a\rb\nc\r\n\rd\n", kHex);
    EXPECT_EQ(hex.encoding, InputEncoding::Bytes);
    EXPECT_FALSE(hex.markSkipped);
    EXPECT_EQ(hex.crSplitLines, 2u);  // "a\rb" and "\rd"; "c" lost its CR to the LF

    const InputFacts marked = FactsOf("\xFF\xFE" + test::Utf16Le(u"a\rb\n"), kHeader);
    EXPECT_EQ(marked.encoding, InputEncoding::Utf16Le);
    EXPECT_TRUE(marked.markSkipped);
    EXPECT_EQ(marked.crSplitLines, 1u);
    EXPECT_EQ(marked.look, TextLook::AsRead);  // only a header without mark is judged

    EXPECT_EQ(FactsOf("\xEF\xBB\xBFx\n", kHeader).encoding, InputEncoding::Utf8);
}

// How a header without mark looks, judged on all its bytes.
TEST(LineReader, LookOfAHeaderWithoutMark) {
    const struct {
        std::string bytes;
        TextLook look;
    } cases[] = {
        {"", TextLook::AsRead},
        {test::Utf16Le(u"// 日本語のコメント\nconst int x[] = {\n1, 2,\n};\n"), TextLook::AsRead},
        {test::Utf16Le(u"日本\n"), TextLook::AsRead},
        {"x[] = {\n1, 2,\n};\n", TextLook::SingleByte},
        {"x", TextLook::SingleByte},
        {"// \x93\xFA\x96\x7B\n", TextLook::SingleByte},  // Shift-JIS
        {"// \xE6\x97\xA5\xE6\x9C\xAC\n", TextLook::Utf8},
        {"// caf\xC3", TextLook::SingleByte},  // cut short: not UTF-8
        {"\0/\0/\0 \0x\0\n"s, TextLook::Utf16Be},
        {"\0/\0/\x65\xE5\0\n"s, TextLook::Utf16Be},
        // Control characters read either way: no text.
        {"\0\0\0\x11\x40\0\x02\x84"s, TextLook::NotText},  // FV-1 words
        {"\xFF\xD8\xFF\xE0\0\x10JFIF\0\x01\x01\0"s, TextLook::NotText},
        // Text's own controls, and a control only one reading has, are text.
        {test::Utf16Le(u"\tx[] = {\f\x1B\r\n"), TextLook::AsRead},
        {"a\x01b\n", TextLook::SingleByte},
    };
    for (const auto& c : cases) {
        for (const std::size_t chunk : {1u, 2u, 3u, 64u}) {
            EXPECT_EQ(FactsOf(c.bytes, kHeader, chunk).look, c.look)
                << testing::PrintToString(c.bytes) << ", " << chunk;
        }
    }
}

class FailingReader final : public ByteReader {
public:
    std::size_t Read(char* buffer, std::size_t) override {
        if (served_++ == 0) {
            buffer[0] = 'a';
            buffer[1] = '\n';
            return 2;
        }
        throw FileError(Outcome::ReadFailed, Cause::OfSystem(5));
    }
    FileId Id() const override { return {}; }

private:
    int served_ = 0;
};

TEST(LineReader, ReadErrorsLeaveAsFileError) {
    LineReader reader(std::make_unique<FailingReader>(), kHex, 16);
    ASSERT_TRUE(reader.Start());
    std::u16string_view line;
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line, u"a");
    EXPECT_THROW(reader.ReadLine(line), FileError);
}

}  // namespace
}  // namespace tarvik
