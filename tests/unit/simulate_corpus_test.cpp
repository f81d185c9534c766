// tarvik-cli --simulate in process on the shared corpus's rows that it holds
// whole: each OUT.wav byte for byte, natively and, as the Windows build's
// unit suite, under Wine. The whole manifest runs in
// tests/cli/simulate_corpus.py.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "capturing_console.h"
#include "cli.h"
#include "file_io.h"
#include "narrow_encoder.h"
#include "serial_port.h"
#include "shared_corpus.h"
#include "terminal.h"
#include "test_files.h"

namespace tarvik {
namespace {

// Splits on tabs, keeping empty fields between two tabs; a trailing empty field is dropped, and an
// empty line gives no fields.
std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
    return fields;
}

// Takes a path, so a std::string or a C string from the manifest converts on the way in; the
// result is the UTF-16 form that cli::Run takes.
std::u16string U16(const std::filesystem::path& path) {
    return path.u16string();
}

TEST(SimulateCorpus, WholeOutputsAreWrittenByteForByte) {
    TARVIK_SHARED_CORPUS_OR_SKIP(kCorpus, "fv1-audio");
    // The manifest's first line names its columns, so each lookup below goes by name, not
    // position.
    std::ifstream manifest(kCorpus / "outputs" / "manifest.tsv");
    std::string line;
    std::getline(manifest, line);
    const std::vector<std::string> columns = Split(line);
    // Index of the named column; a missing name yields columns.size(), so the row.at() calls that
    // use it throw std::out_of_range instead of reading a wrong field.
    const auto column = [&columns](const std::string& name) {
        return static_cast<std::size_t>(std::find(columns.begin(), columns.end(), name) -
                                        columns.begin());
    };
    const std::unique_ptr<NarrowEncoder> encoder = MakeNativeNarrowEncoder();
    std::size_t rows = 0;
    while (std::getline(manifest, line)) {
        const std::vector<std::string> row = Split(line);
        // "-" under full_wav means the corpus holds no whole output for that row, so it is not
        // counted.
        if (row.at(column("full_wav")) == "-") continue;
        SCOPED_TRACE(line);
        ++rows;
        // A fresh directory for each row, so one row's OUT.wav never stands in for another's.
        test::TempDir dir;
        // The program column goes in as given, as the value of --program, not as a path under the
        // corpus.
        std::vector<std::u16string> arguments{
            u"--simulate", U16(kCorpus / row.at(column("signal"))), U16(dir / "out.wav"),
            u"--program", U16(row.at(column("program")))};
        // A "-" pot is left off the command line; any other value becomes "--potN VALUE".
        for (const char* pot : {"pot0", "pot1", "pot2"}) {
            if (row.at(column(pot)) == "-") continue;
            arguments.push_back(u"--" + U16(pot));
            arguments.push_back(U16(row.at(column(pot))));
        }
        arguments.push_back(U16(kCorpus / row.at(column("file"))));
        test::CapturingConsole console;
        const int status =
            cli::Run(arguments, {console, NativeFileSystem(), *encoder, NativeSerialPorts(),
                                 cli::NativeTerminal(), Language::English});
        EXPECT_EQ(status, 0);
        // Standard error must be empty: a passing row prints no warning and no progress.
        EXPECT_EQ(console.err, u"");
        // EXPECT_TRUE on == compares every byte; on a mismatch it reports only that the files
        // differ, not the bytes.
        EXPECT_TRUE(test::ReadBytes(dir / "out.wav") ==
                    test::ReadBytes(kCorpus / row.at(column("full_wav"))));
    }
    // Exactly 18 rows must have run; this also keeps a manifest with every row skipped from
    // passing with no comparison made.
    EXPECT_EQ(rows, 18u);
}

}  // namespace
}  // namespace tarvik
