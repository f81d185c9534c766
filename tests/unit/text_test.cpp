// The text module: UTF-8 steps, surrogate pairs, and file names as bytes.
#include <gtest/gtest.h>

#include <string>

#include "text.h"

namespace tarvik {
namespace {

using Kind = Utf8Step::Kind;

TEST(Text, DecodesOneUtf8SequenceAtATime) {
    const struct {
        std::string bytes;
        Kind kind;
        std::size_t length;
        char32_t codePoint;
    } cases[] = {
        {"a", Kind::Character, 1, U'a'},
        {"\xC3\xA9z", Kind::Character, 2, U'é'},
        {"\xE6\x97\xA5", Kind::Character, 3, U'日'},
        {"\xF0\x9F\x8E\xB8", Kind::Character, 4, U'\U0001F3B8'},
        {"\xE6\x97", Kind::Incomplete, 2, 0},   // may go on in the next bytes
        {"\xE6\x97x", Kind::Ill, 2, 0},         // the maximal subpart
        {"\x80", Kind::Ill, 1, 0},              // a continuation byte alone
        {"\xC0\xAF", Kind::Ill, 1, 0},          // overlong
        {"\xED\xA0\x80", Kind::Ill, 1, 0},      // a surrogate
        {"\xF4\x90\x80\x80", Kind::Ill, 1, 0},  // beyond U+10FFFF
        {"\xFF", Kind::Ill, 1, 0},
    };
    for (const auto& c : cases) {
        const Utf8Step step =
            DecodeUtf8(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size());
        EXPECT_EQ(step.kind, c.kind) << c.bytes;
        EXPECT_EQ(step.length, c.length) << c.bytes;
        if (c.kind == Kind::Character) {
            EXPECT_EQ(step.codePoint, c.codePoint) << c.bytes;
        }
    }
}

TEST(Text, SurrogatePairs) {
    std::u16string text;
    AppendUtf16(U'a', text);
    AppendUtf16(U'\U0001F3B8', text);
    EXPECT_EQ(text, u"a\U0001F3B8");
    EXPECT_EQ(CombineSurrogates(text[1], text[2]), U'\U0001F3B8');
    EXPECT_EQ(LastCharacterLength(text), 2u);
    EXPECT_EQ(LastCharacterLength(u"a"), 1u);
    EXPECT_EQ(LastCharacterLength(std::u16string{u'a', 0xDC00}), 1u);  // a lone low half
    EXPECT_EQ(LastCharacterLength(u""), 0u);
}

// Any bytes make a name that turns back into the same bytes; UTF-8 reads as
// its characters.
TEST(Text, FileNamesSurviveTheTripThroughUtf16) {
    const std::string names[] = {"plain.hex",
                                 "\xE6\x97\xA5\xE6\x9C\xAC.h",
                                 "\x83\x65\x83\x58\x83\x67.hex",  // Shift-JIS
                                 "\xE6\x97.h",
                                 "a\xFF\xFE",
                                 "\xED\xA0\x80",
                                 "\xF0\x9F\x8E"};
    for (const std::string& name : names) EXPECT_EQ(ToUtf8Name(FromUtf8Name(name)), name) << name;
    EXPECT_EQ(FromUtf8Name("\xE6\x97\xA5.h"), u"日.h");
    EXPECT_EQ(FromUtf8Name("a\xFF"), (std::u16string{u'a', 0xDCFF}));
    // A lone surrogate that stands for no byte has no UTF-8 form.
    EXPECT_EQ(ToUtf8Name(std::u16string{u'a', 0xD800}), "a\xEF\xBF\xBD");
}

}  // namespace
}  // namespace tarvik
