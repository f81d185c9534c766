// The public FV-1 sources of ../shared/corpus/fv1-sources under both rule
// sets, byte for byte against the bytes each gives there (or refused where
// the rule set refuses them), and every program of it listed and assembled
// again under both rule sets.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "assembler.h"
#include "memory_reader.h"
#include "program_listing.h"
#include "shared_corpus.h"

namespace tarvik::assembling {
namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

std::string BytesOf(const Program& program) {
    std::string bytes;
    for (const std::uint32_t word : program.words) {
        // Each word goes out most significant byte first, so 0x40000284 becomes the bytes 40 00 02
        // 84, the order the expected .bin files are compared in.
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes += static_cast<char>(word >> shift & 0xFF);
        }
    }
    return bytes;
}

// The sources the manifest names, as paths under sources/.
std::vector<std::string> Sources(const fs::path& corpus) {
    std::ifstream manifest(corpus / "MANIFEST.tsv");
    std::vector<std::string> sources;
    std::string line;
    // The manifest's first line is its heading and is read and dropped before the rows.
    std::getline(manifest, line);  // the heading
    while (std::getline(manifest, line)) {
        // The first tab-separated column; a line with no tab yields the whole line, since find
        // gives npos and substr then takes everything.
        const std::string file = line.substr(0, line.find('\t'));
        // Only rows under sources/ count; the 8-character prefix is cut so the name can be joined
        // under corpus / "sources" and under each expected/ directory.
        if (file.starts_with("sources/")) sources.push_back(file.substr(8));
    }
    return sources;
}

// Each rule set is paired with the name of its directory under expected/ and the name shown in
// failure traces.
constexpr std::array<std::pair<Dialect, const char*>, 2> kRuleSets{
    {{Dialect::Asfv1, "asfv1"}, {Dialect::SpinAsm, "spinasm"}}};

TEST(AssemblerCorpus, EverySourceUnderBothRuleSets) {
    TARVIK_SHARED_CORPUS_OR_SKIP(corpus, "fv1-sources");
    const std::vector<std::string> sources = Sources(corpus);
    // Guards against an empty or misread manifest letting the loop below pass without checking
    // anything.
    EXPECT_GT(sources.size(), 100u);
    for (const std::string& source : sources) {
        const std::string text = Bytes(corpus / "sources" / source);
        for (const auto& [dialect, name] : kRuleSets) {
            SCOPED_TRACE(source + " by " + name + "'s rules");
            const Program program = AssembleFile(
                std::make_unique<test::MemoryReader>(text, std::vector<std::size_t>{}), dialect);
            const fs::path expected = corpus / "expected" / name / (source + ".bin");
            // Whether an expected .bin exists decides the case: present means the source must
            // assemble to exactly those bytes, absent means this rule set must refuse it.
            if (fs::exists(expected)) {
                EXPECT_TRUE(program.ok());
                EXPECT_EQ(BytesOf(program), Bytes(expected));
            } else {
                EXPECT_FALSE(program.ok());
            }
        }
    }
}

TEST(AssemblerCorpus, EveryProgramListedAssemblesToItsBytes) {
    TARVIK_SHARED_CORPUS_OR_SKIP(corpus, "fv1-sources");
    // A set, so a program that several sources or both rule sets produce is listed and checked
    // once.
    std::set<std::string> programs;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(corpus / "expected")) {
        if (entry.is_regular_file()) programs.insert(Bytes(entry.path()));
    }
    EXPECT_GT(programs.size(), 100u);
    for (const std::string& bytes : programs) {
        // ASSERT ends the test here, before std::copy could write past the fixed-size array.
        ASSERT_EQ(bytes.size(), kProgramBytes);
        std::array<std::uint8_t, kProgramBytes> program{};
        std::copy(bytes.begin(), bytes.end(), program.begin());
        const std::string listing = listing::ProgramSource(program);
        // Each char is widened to one char16_t.
        const std::u16string text(listing.begin(), listing.end());
        for (const auto& [dialect, name] : kRuleSets) {
            SCOPED_TRACE(std::string(name) + "'s rules:\n" + listing);
            const Program assembled = AssembleText(text, dialect);
            EXPECT_TRUE(assembled.ok());
            EXPECT_EQ(BytesOf(assembled), bytes);
        }
    }
}

}  // namespace
}  // namespace tarvik::assembling
