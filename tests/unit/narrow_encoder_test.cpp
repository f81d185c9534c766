// Output text in the narrow code page.
#include <gtest/gtest.h>

#include <string>

#include "narrow_encoder.h"

#ifdef _WIN32
#include <windows.h>
#else
#include "narrow_encoder_posix.h"
#endif

namespace tarvik {
namespace {

std::string Encode(NarrowEncoder& encoder, std::u16string_view text) {
    // Starting from non-empty text shows that Encode replaces what the string held, so an empty
    // input must give "" and not "stale".
    std::string out = "stale";
    encoder.Encode(text, out);
    return out;
}

// The sample mixes ASCII, a CJK character, a Latin-1 letter, a character outside the BMP (a
// surrogate pair) and CRLF, so each character set shows which of them it can map.
const std::u16string kSample = u"// 能 é \U0001F3B8 x\r\n";

#ifdef _WIN32
TEST(NarrowEncoder, ThreadCodePage) {
    const auto encoder = MakeNativeNarrowEncoder();
    EXPECT_EQ(Encode(*encoder, u""), "");
    // Expectations follow the process's ANSI code page. There the surrogate pair becomes two
    // question marks, while the POSIX cases below give one.
    switch (GetACP()) {
        case 932:  // Shift-JIS, with best-fit mappings (é becomes e)
            EXPECT_EQ(Encode(*encoder, kSample), "// \x94\x5C e ?? x\r\n");
            break;
        case 1252:
            EXPECT_EQ(Encode(*encoder, kSample), "// ? \xE9 ?? x\r\n");
            break;
        default:
            GTEST_SKIP() << "no expectation for code page " << GetACP();
    }
}
#else
TEST(NarrowEncoder, LocaleCharacterSets) {
    struct Case {
        const char* charset;
        std::string bytes;
    };
    const Case cases[] = {
        {"UTF-8", "// \xE8\x83\xBD \xC3\xA9 \xF0\x9F\x8E\xB8 x\r\n"},
        {"ANSI_X3.4-1968", "// ? ? ? x\r\n"},
        {"CP932", "// \x94\x5C ? ? x\r\n"},
        {"EUC-JP", "// \xC7\xBD \x8F\xAB\xB1 ? x\r\n"},
        {"ISO-8859-1", "// ? \xE9 ? x\r\n"},
    };
    for (const Case& c : cases) {
        const auto encoder = MakeCharsetEncoder(c.charset);
        EXPECT_EQ(Encode(*encoder, kSample), c.bytes) << c.charset;
        EXPECT_EQ(Encode(*encoder, u""), "") << c.charset;
        // A lone surrogate has no mapping anywhere.
        EXPECT_EQ(Encode(*encoder, std::u16string{u'a', 0xD800, u'b'}), "a?b") << c.charset;
        // Append keeps what was there.
        std::string out = "// ";
        // substr(3) drops the "// " that out already holds, so the appended result must equal the
        // whole expected bytes.
        encoder->Append(kSample.substr(3), out);
        EXPECT_EQ(out, c.bytes) << c.charset;
    }
}
#endif

}  // namespace
}  // namespace tarvik
