// Path split, mode choice and output naming.
#include <gtest/gtest.h>

#include <string>

#include "conversion_mode.h"
#include "convert_file.h"
#include "path_parts.h"

namespace tarvik {
namespace {

// Each UTF-16 unit is cut to one byte, which reads right only for ASCII. It serves just for
// failure messages.
std::string Narrow(std::u16string_view text) {
    return std::string(text.begin(), text.end());
}

TEST(PathSplit, WindowsPaths) {
    struct Case {
        std::u16string path, drive, directory, name, extension;
    };
    // A UNC prefix is no drive and goes whole into the directory. Only the last dot within the
    // name starts the extension, so "d.ir\\notes" has none. A name of only ".hex" leaves the name
    // empty, and a trailing dot gives the extension ".". A colon is taken as a drive only after a
    // leading letter, so ":a" stays in the name.
    const Case cases[] = {
        {u"C:\\fv1\\bank.hex", u"C:", u"\\fv1\\", u"bank", u".hex"},
        {u"C:/fv1/bank.hex", u"C:", u"/fv1/", u"bank", u".hex"},
        {u"\\\\server\\share\\a.b.h", u"", u"\\\\server\\share\\", u"a.b", u".h"},
        {u"C:bank.hex", u"C:", u"", u"bank", u".hex"},
        {u"d.ir\\notes", u"", u"d.ir\\", u"notes", u""},
        {u"C:\\x\\.hex", u"C:", u"\\x\\", u"", u".hex"},
        {u"C:\\x\\name.", u"C:", u"\\x\\", u"name", u"."},
        {u"C:\\x\\", u"C:", u"\\x\\", u"", u""},
        {u"", u"", u"", u"", u""},
        {u":a.hex", u"", u"", u":a", u".hex"},
    };
    for (const Case& c : cases) {
        const PathParts parts = SplitPath(c.path, PathStyle::Windows);
        EXPECT_EQ(parts.drive, c.drive) << Narrow(c.path);
        EXPECT_EQ(parts.directory, c.directory) << Narrow(c.path);
        EXPECT_EQ(parts.name, c.name) << Narrow(c.path);
        EXPECT_EQ(parts.extension, c.extension) << Narrow(c.path);
    }
}

TEST(PathSplit, PosixPathsHaveNoDriveAndNoBackslashSeparator) {
    // In Posix style a backslash is an ordinary character and "C:" is no drive. The directory ends
    // at the last slash, which leaves "b.y\\c" as the name.
    const PathParts parts = SplitPath(u"C:dir.x\\a/b.y\\c.hex", PathStyle::Posix);
    EXPECT_EQ(parts.drive, u"");
    EXPECT_EQ(parts.directory, u"C:dir.x\\a/");
    EXPECT_EQ(parts.name, u"b.y\\c");
    EXPECT_EQ(parts.extension, u".hex");
    EXPECT_EQ(SplitPath(u"dir.x/notes", PathStyle::Posix).extension, u"");
}

TEST(PathSplit, LongPartsAreKeptWhole) {
    // Parts 300 units long come back whole from SplitPath, and OutputPath still swaps ".hex" for
    // ".h".
    const std::u16string directory = u"C:\\" + std::u16string(300, u'd') + u"\\";
    const std::u16string name(300, u'n');
    const PathParts parts = SplitPath(directory + name + u".hex", PathStyle::Windows);
    EXPECT_EQ(parts.drive + parts.directory, directory);
    EXPECT_EQ(parts.name, name);
    EXPECT_EQ(OutputPath(directory + name + u".hex", PathStyle::Windows), directory + name + u".h");
}

TEST(ModeForExtension, OnlyHexInAnyCaseSelectsHexMode) {
    for (const std::u16string extension : {u".hex", u".HEX", u".Hex", u".hEx"}) {
        EXPECT_EQ(ModeForExtension(extension), ConversionMode::Hex) << Narrow(extension);
    }
    for (const std::u16string extension :
         {u"", u".", u".h", u".hex2", u".hexx", u".he", u"hex", u".txt", u".h\u0130x"}) {
        EXPECT_EQ(ModeForExtension(extension), ConversionMode::Header) << Narrow(extension);
    }
}

TEST(OutputPath, NamesTheOutputBesideTheInput) {
    struct Case {
        std::u16string input, output;
    };
    // ".hex" in any case becomes ".h". Any other extension, ".h" included, is dropped, and "_c.h"
    // follows the name. A header input therefore never names itself as output, and "prog_c.h"
    // gains a second "_c".
    const Case cases[] = {
        {u"C:\\p\\FIRM.HEX", u"C:\\p\\FIRM.h"}, {u"C:\\p\\firm.Hex", u"C:\\p\\firm.h"},
        {u"C:\\p\\prog.h", u"C:\\p\\prog_c.h"}, {u"C:\\p\\prog_c.h", u"C:\\p\\prog_c_c.h"},
        {u"C:\\p\\notes", u"C:\\p\\notes_c.h"}, {u"C:\\p\\a.hex.txt", u"C:\\p\\a.hex_c.h"},
        {u"C:\\p\\.hex", u"C:\\p\\.h"},         {u"rel\\x.hex", u"rel\\x.h"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OutputPath(c.input, PathStyle::Windows), c.output) << Narrow(c.input);
    }
}

}  // namespace
}  // namespace tarvik
