/*
 * Makes a randomly named folder under the system's temporary path and removes it with its contents
 * on destruction. The free functions read and write whole files in binary, turn text into UTF-16LE
 * bytes and give the test data folder fixed at build time.
 */
#include "test_files.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace tarvik::test {

TempDir::TempDir() {
    std::random_device random;
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = base / ("tarvik-test-" + std::to_string(random()));
        // create_directory gives false when the name exists, so a clash retries with a new random
        // name, up to 100 times.
        if (std::filesystem::create_directory(candidate)) {
            path_ = std::move(candidate);
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Give back write permission a test may have taken away, then remove.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::Listing() const {
    std::vector<std::string> names;
    // Only the folder's own entries are listed, joined by single spaces, as "a.hex b.txt".
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    std::string listing;
    for (const auto& name : names) listing += (listing.empty() ? "" : " ") + name;
    return listing;
}

void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // One check after the write also catches a failed open, since writes on a stream that failed
    // to open fail too.
    if (!stream) throw std::runtime_error("cannot write " + file.string());
}

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) throw std::runtime_error("cannot read " + file.string());
    std::ostringstream contents;
    contents << stream.rdbuf();
    return contents.str();
}

std::string Utf16Le(std::u16string_view text) {
    std::string bytes;
    // Each 16-bit unit becomes its low byte then its high byte, so u'A' (0x0041) gives 0x41 0x00;
    // surrogate pairs go out as two units.
    for (const char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

std::filesystem::path DataDir() {
    return TARVIK_TEST_DATA_DIR;
}

}  // namespace tarvik::test
