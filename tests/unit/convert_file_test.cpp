// The whole conversion job on real files in a temporary folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "convert_file.h"
#include "recording.h"
#include "test_files.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace tarvik {
namespace {

using namespace std::string_literals;
using test::ReadBytes;
using test::WriteBytes;

// ConvertFile takes the input path as UTF-16, so each path-based call goes through this.
std::u16string U16(const std::filesystem::path& path) {
    return path.u16string();
}

// The header a HEX bank must give, built from the bank's raw bytes.
std::string ExpectedHeader(const std::string& bank) {
    std::string out;
    char buffer[64];
    // Row r covers bank bytes 4r to 4r+3, and every 128th row opens a new array named r/128 after
    // closing the one before; 520 bytes give 130 rows: ROM_00 with 128 rows, then ROM_01 with 2.
    for (std::size_t row = 0; row * 4 < bank.size(); ++row) {
        if (row % 128 == 0) {
            if (row != 0) out += "};\r\n";
            std::snprintf(buffer, sizeof buffer, "const unsigned char ROM_%02zu[] PROGMEM = {\r\n",
                          row / 128);
            out += buffer;
        }
        for (std::size_t i = 0; i < 4; ++i) {
            std::snprintf(buffer, sizeof buffer, "0x%02X,",
                          static_cast<unsigned char>(bank[row * 4 + i]));
            out += buffer;
        }
        out += "\r\n";
    }
    // The closing is added even when no row was written, so an empty bank yields only "};\r\n", as
    // EmptyInputs expects.
    return out + "};\r\n";
}

// Runs each job on the native file system through a watched wrapper that counts open inputs and
// outputs and can fail a chosen write; every job that does not convert is logged with the number
// of inputs still open at that moment.
class ConvertFileTest : public ::testing::Test {
protected:
    ConvertFileTest() : files_(NativeFileSystem()) {}

    // Converts and keeps the failures, with the inputs still open after each.
    ConversionResult Convert(const std::filesystem::path& input) { return Convert(U16(input)); }
    // Recording openInputs right after a failure lets tests check that the job closed its input
    // before returning, which is the 0 in every expected Failed.
    ConversionResult Convert(const std::u16string& input) {
        ConversionResult result = ConvertFile(input, Context());
        if (!result.converted()) failures_.push_back({result.outcome, files_.openInputs()});
        return result;
    }
    // The context does not set a write mode; tests that need one set context.writes themselves.
    ConversionContext Context() { return {files_, *encoder_}; }

    std::string LF(std::string text) {
        std::string out;
        for (char c : text) {
            if (c != '\r') out += c;
        }
        return out;
    }

    // The defaulted == lets a whole failures_ vector be compared against an expected list in one
    // EXPECT_EQ.
    struct Failed {
        Outcome outcome;
        int openInputs;
        bool operator==(const Failed&) const = default;
    };

    test::TempDir dir_;
    test::WatchedFileSystem files_;
    std::vector<Failed> failures_;
    // Context dereferences this, so each context built from it is only usable while the fixture
    // lives.
    std::unique_ptr<NarrowEncoder> encoder_ = MakeNativeNarrowEncoder();
};

TEST_F(ConvertFileTest, RealBankBecomesEightArraysWithTheBanksBytes) {
    // The .bin holds the bank's raw bytes, so the expected header is built without the converter.
    const std::string hex = ReadBytes(test::DataDir() / "bank1.hex");
    const std::string expected = ExpectedHeader(ReadBytes(test::DataDir() / "bank1.bin"));

    WriteBytes(dir_ / "bank.hex", hex);
    Convert(dir_ / "bank.hex");
    EXPECT_EQ(ReadBytes(dir_ / "bank.h"), expected);

    // CR LF line ends read the same as LF.
    std::string crlf;
    // Rewrites every LF as CR LF, so the second input differs from the first only in its line
    // ends.
    for (char c : hex) crlf += c == '\n' ? "\r\n" : std::string(1, c);
    WriteBytes(dir_ / "BANK2.HEX", crlf);
    Convert(dir_ / "BANK2.HEX");
    EXPECT_EQ(ReadBytes(dir_ / "BANK2.h"), expected);
    EXPECT_TRUE(failures_.empty());
    // The listing is sorted byte-wise, so uppercase names come first; it also shows that BANK2.HEX
    // gave BANK2.h with the stem's case kept and that nothing else was left in the folder.
    EXPECT_EQ(dir_.Listing(), "BANK2.HEX BANK2.h bank.h bank.hex");
}

// A .hex extension in any case becomes .h; any other name loses its last extension and gains _c.h,
// so prog.h becomes prog_c.h and a.hex.txt becomes a.hex_c.h.
TEST_F(ConvertFileTest, OutputNames) {
    struct Case {
        const char* input;
        const char* output;
    };
    const Case cases[] = {
        {"firm.Hex", "firm.h"}, {"prog.h", "prog_c.h"},     {"prog_c.h", "prog_c_c.h"},
        {"notes", "notes_c.h"}, {"a.hex.txt", "a.hex_c.h"}, {".hex", ".h"},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        WriteBytes(dir / c.input, "");
        Convert(dir / c.input);
        // Listing is sorted, so the expected text puts the smaller of the two names first.
        EXPECT_EQ(dir.Listing(), std::min(std::string(c.input), std::string(c.output)) + " " +
                                     std::max(std::string(c.input), std::string(c.output)))
            << c.input;
    }
    EXPECT_TRUE(failures_.empty());
}

// An empty HEX still gets the closing line and replaces an existing output, while an empty header
// gives an empty but created output.
TEST_F(ConvertFileTest, EmptyInputs) {
    WriteBytes(dir_ / "e.hex", "");
    WriteBytes(dir_ / "e.h", "old contents");
    WriteBytes(dir_ / "empty.h", "");
    Convert(dir_ / "e.hex");
    EXPECT_EQ(ReadBytes(dir_ / "e.h"), "};\r\n");  // the old e.h is replaced
    Convert(dir_ / "empty.h");
    EXPECT_EQ(ReadBytes(dir_ / "empty_c.h"), "");
}

TEST_F(ConvertFileTest, CtrlZEndsTheInputButTheClosingIsWritten) {
    // The 0x1A byte stops reading, so the second record is never converted, yet the end of input
    // still closes the array.
    WriteBytes(dir_ / "z.hex", ":0400000001020304F2\n\x1A:0400040005060708F2\n");
    Convert(dir_ / "z.hex");
    EXPECT_EQ(ReadBytes(dir_ / "z.h"),
              "const unsigned char ROM_00[] PROGMEM = {\r\n0x01,0x02,0x03,0x04,\r\n};\r\n");
}

TEST_F(ConvertFileTest, HeaderModeRewritesUtf16AndUtf8Headers) {
    // The LF line ends become CR LF, the lone "[]" line becomes a bare declaration, and the last
    // line, which has no line end, gets one.
    const std::u16string header =
        u"// bank\r\nunsigned char prog0[] = {0x01,\r\n0x02,\r\n};\n[]\nend";
    const std::string expected =
        "// bank\r\nconst unsigned char ROM_00[] PROGMEM = {0x01,\r\n0x02,\r\n};\r\n"
        "const unsigned char ROM_01[] PROGMEM = {\r\nend\r\n";
    // With the FF FE mark, with no mark, and with the UTF-8 mark, all three inputs must give the
    // same output.
    WriteBytes(dir_ / "marked.h", "\xFF\xFE" + test::Utf16Le(header));
    WriteBytes(dir_ / "plain.h", test::Utf16Le(header));
    WriteBytes(dir_ / "utf8.h", "\xEF\xBB\xBF" + std::string(header.begin(), header.end()));
    for (const char* name : {"marked", "plain", "utf8"}) {
        Convert(dir_ / (name + ".h"s));
        EXPECT_EQ(ReadBytes(dir_ / (name + "_c.h"s)), expected) << name;
    }
}

TEST_F(ConvertFileTest, SingleByteHeaderIsReadAsUtf16) {
    // With no mark the bytes pair up as UTF-16 little-endian: "ab" is U+6261, "\n\0" is LF, "x\n"
    // is U+0A78, and the lone "!" becomes U+FFFD.
    WriteBytes(dir_ / "ascii.h", "ab\n\0x\n!"s);
    Convert(dir_ / "ascii.h");
    std::string expected;
    // The output is written through the native encoder, so the expected bytes are made by that
    // same encoder.
    encoder_->Encode(u"\u6261\r\n\u0A78\uFFFD\r\n", expected);  // the odd last byte
    EXPECT_EQ(ReadBytes(dir_ / "ascii_c.h"), expected);
}

TEST_F(ConvertFileTest, InputThatCannotBeOpened) {
    // A folder cannot be opened as a file, and FE FF marks big-endian UTF-16, which is refused
    // with its own cause.
    std::filesystem::create_directory(dir_ / "folder.hex");
    WriteBytes(dir_ / "be.h", "\xFE\xFF\0a"s);
    using Code = Cause::Code;
    const std::pair<const char*, Code> cases[] = {
        {"missing.hex", Code::System}, {"folder.hex", Code::System}, {"be.h", Code::BigEndianText}};
    for (const auto& [name, code] : cases) {
        const ConversionResult result = Convert(dir_ / name);
        EXPECT_EQ(result.outcome, Outcome::InputNotOpened) << name;
        EXPECT_EQ(result.cause.code, code) << name;
        // Only a system cause carries the system's text; the big-endian cause carries none.
        EXPECT_EQ(result.cause.systemText.empty(), code != Code::System) << name;
    }
    EXPECT_EQ(failures_.size(), 3u);
    // No output was created for any of the three, and missing.hex was not created by the attempt.
    EXPECT_EQ(dir_.Listing(), "be.h folder.hex");
}

// The system stops reading a path at a NUL; the job must not convert the file
// named by the part before it.
TEST_F(ConvertFileTest, PathWithANulIsRefused) {
    WriteBytes(dir_ / "a.he", test::Utf16Le(u"x[]\n"));
    // The path names a.he only up to the NUL, so opening it would convert a.he; the job must
    // report it as not opened instead.
    const ConversionResult result = Convert(U16(dir_ / "a.he") + u'\0' + u"x");
    EXPECT_EQ(result.outcome, Outcome::InputNotOpened);
    EXPECT_EQ(result.cause.code, Cause::Code::System);
    EXPECT_EQ(dir_.Listing(), "a.he");
}

TEST_F(ConvertFileTest, OutputThatCannotBeCreatedIsReportedWithTheInputClosed) {
    WriteBytes(dir_ / "a.hex", ":0400000001020304F2\n");
    // A folder already holding the output name makes creating a.h fail.
    std::filesystem::create_directory(dir_ / "a.h");
    Convert(dir_ / "a.hex");
    EXPECT_EQ(failures_, (std::vector<Failed>{{Outcome::OutputNotCreated, 0}}));
    EXPECT_EQ(ReadBytes(dir_ / "a.hex"), ":0400000001020304F2\n");
}

#ifdef _WIN32
// Without long-path support Windows takes at most 259 characters: an input that
// fits whose output would not gets the creation-failure message.
TEST_F(ConvertFileTest, OutputPathOver259CharactersCannotBeCreated) {
    const std::u16string folder = U16(dir_.path()) + u"\\";
    // The stem makes the input exactly 258 characters, so the output name stem_c.h, two characters
    // longer, is 260.
    const std::u16string stem(258 - folder.size() - 2, u'n');
    const std::filesystem::path input(folder + stem + u".h");
    ASSERT_EQ(input.u16string().size(), 258u);
    WriteBytes(input, "");
    Convert(input);
    EXPECT_EQ(failures_, (std::vector<Failed>{{Outcome::OutputNotCreated, 0}}));
    EXPECT_EQ(dir_.Listing(), std::string(stem.begin(), stem.end()) + ".h");
}
#endif

TEST_F(ConvertFileTest, WriteErrorKeepsWhatWasWrittenAndClosesBothFiles) {
    WriteBytes(dir_ / "w.hex", ":0400000001020304F2\n:0400040005060708F2\n");
    // The third write fails, after the array's declaration and the first row.
    files_.FailWrite(3);
    const ConversionResult result = Convert(dir_ / "w.hex");
    EXPECT_EQ(result.outcome, Outcome::WriteFailed);
    EXPECT_EQ(result.cause, (Cause{Cause::Code::System, 0, u"injected write error"}));
    EXPECT_EQ(files_.openInputs(), 0);
    EXPECT_EQ(files_.openOutputs(), 0);
    // Both written texts stay in the output; the failed third text and the closing are absent.
    EXPECT_EQ(ReadBytes(dir_ / "w.h"),
              "const unsigned char ROM_00[] PROGMEM = {\r\n0x01,0x02,0x03,0x04,\r\n");
}

// An encoder that the system fails on its Nth text, as the one of Windows
// does when WideCharToMultiByte fails.
class FailingEncoder final : public NarrowEncoder {
public:
    FailingEncoder(NarrowEncoder& encoder, int failing) : encoder_(encoder), left_(failing) {}
    void Append(std::u16string_view text, std::string& out) override {
        // left_ counts down once per text, so with 3 the third text fails through Failed and every
        // other text goes to the wrapped encoder.
        if (--left_ == 0) return Failed(Cause{Cause::Code::System, 87, u"no conversion"});
        encoder_.Append(text, out);
    }

private:
    NarrowEncoder& encoder_;
    int left_;
};

// Text the system cannot convert fails the write there, in both write modes,
// and the output keeps every text before it.
TEST_F(ConvertFileTest, TextTheSystemCannotConvertIsAWriteError) {
    WriteBytes(dir_ / "e.hex", ":0400000001020304F2\n:0400040005060708F2\n");
    // In Buffered mode the texts gathered before the failing one must still reach the output,
    // giving the same bytes as EachText.
    for (const WriteMode mode : {WriteMode::EachText, WriteMode::Buffered}) {
        FailingEncoder encoder(*encoder_, 3);
        ConversionContext context{files_, encoder};
        context.writes = mode;
        const ConversionResult result = ConvertFile(U16(dir_ / "e.hex"), context);
        EXPECT_EQ(result.outcome, Outcome::WriteFailed);
        EXPECT_EQ(result.cause, (Cause{Cause::Code::System, 87, u"no conversion"}));
        EXPECT_EQ(files_.openInputs(), 0);
        EXPECT_EQ(files_.openOutputs(), 0);
        EXPECT_EQ(ReadBytes(dir_ / "e.h"),
                  "const unsigned char ROM_00[] PROGMEM = {\r\n0x01,0x02,0x03,0x04,\r\n");
    }
}

// A line longer than the reader holds, whose "[]" comes after the pieces
// already written and gathered beyond one buffer, gives the same bytes
// whether each text is its own write or texts are gathered (as on the page).
TEST_F(ConvertFileTest, ALongLineTakenBackGivesTheSameBytesInEveryWriteMode) {
    // The "[]" comes only after more than two header pieces of x, so the rewriter must take back
    // x's it already passed on; the expected output has none.
    const std::string line = std::string(LineReader::kHeaderPiece * 2 + 5, 'x') + "a[] = { 7,";
    // The UTF-8 mark makes the file be read as a header, and "last" ends the file with no line
    // end.
    WriteBytes(dir_ / "long.h", "\xEF\xBB\xBF" "first\n" + line + "\nlast");
    for (const WriteMode mode : {WriteMode::EachText, WriteMode::Buffered}) {
        ConversionContext context = Context();
        context.writes = mode;
        ASSERT_TRUE(ConvertFile(U16(dir_ / "long.h"), context).converted());
        EXPECT_EQ(ReadBytes(dir_ / "long_c.h"),
                  "first\r\nconst unsigned char ROM_00[] PROGMEM = { 7,\r\nlast\r\n");
    }
}

TEST_F(ConvertFileTest, OutputHeldOpenElsewhereIsNotChanged) {
    WriteBytes(dir_ / "held.hex", ":0400000001020304F2\n");
    WriteBytes(dir_ / "held.h", "keep me");
#ifdef _WIN32
    // A share mode of 0 denies any other open of held.h while this handle lives.
    const HANDLE holder = CreateFileW((dir_ / "held.h").c_str(), GENERIC_READ, 0, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    Convert(dir_ / "held.hex");
    CloseHandle(holder);
#else
    // A second conversion of the same output holds the same lock.
    OpenResult<ByteWriter> first = NativeFileSystem().CreateOutput(U16(dir_ / "held.h"));
    ASSERT_TRUE(first.file);
    first.file->Write("first", 5);
    Convert(dir_ / "held.hex");
    first.file->Close();
#endif
    EXPECT_EQ(failures_, (std::vector<Failed>{{Outcome::OutputNotCreated, 0}}));
    EXPECT_EQ(dir_.Listing(), "held.h held.hex");
#ifdef _WIN32
    EXPECT_EQ(ReadBytes(dir_ / "held.h"), "keep me");
#else
    // Here held.h holds what the first writer wrote, and the job changed none of it.
    EXPECT_EQ(ReadBytes(dir_ / "held.h"), "first");
#endif
}

#ifndef _WIN32
TEST_F(ConvertFileTest, OutputThatIsTheInputItselfIsRefused) {
    const std::string hex = ":0400000001020304F2\n";
    WriteBytes(dir_ / "self.hex", hex);
    // The output name links to the input, so creating the output would truncate the HEX being
    // read.
    std::filesystem::create_symlink("self.hex", dir_ / "self.h");
    Convert(dir_ / "self.hex");
    EXPECT_EQ(failures_, (std::vector<Failed>{{Outcome::OutputNotCreated, 0}}));
    EXPECT_EQ(ReadBytes(dir_ / "self.hex"), hex);
}
#endif

}  // namespace
}  // namespace tarvik
