// Assembles FV-1 source files in this process, each by the rules its name
// asks for, ROUNDS times over, and prints the seconds it took and how many
// assembled without an error: the assembler alone, without starting a
// process for each file.
//
// usage: assemble_sources ROUNDS FILE...
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "assembler.h"
#include "memory_reader.h"

int main(int argc, char** argv) {
    using namespace tarvik::assembling;
    if (argc < 3) {
        std::fprintf(stderr, "usage: assemble_sources ROUNDS FILE...\n");
        return 2;
    }
    const int rounds = std::atoi(argv[1]);
    struct Source {
        std::string bytes;
        Dialect dialect;
    };
    std::vector<Source> sources;
    for (int i = 2; i < argc; ++i) {
        std::ifstream file(argv[i], std::ios::binary);
        const std::string name(argv[i]);
        const std::u16string path(name.begin(), name.end());
        sources.push_back({std::string(std::istreambuf_iterator<char>(file), {}),
                           DialectOfPath(path).value_or(Dialect::SpinAsm)});
    }
    std::size_t assembled = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < rounds; ++round) {
        for (const Source& source : sources) {
            const Program program = AssembleFile(
                std::make_unique<tarvik::test::MemoryReader>(source.bytes,
                                                             std::vector<std::size_t>{}),
                source.dialect);
            assembled += program.ok() ? 1 : 0;
        }
    }
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    std::printf("%.6f %zu\n", seconds.count(), assembled / static_cast<std::size_t>(rounds));
    return 0;
}
