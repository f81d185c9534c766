// Small helpers for tests that work on real files in a temporary folder.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tarvik::test {

// A fresh folder, removed with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }
    // Names of everything in the folder, sorted.
    std::string Listing() const;

private:
    std::filesystem::path path_;
};

void WriteBytes(const std::filesystem::path& file, std::string_view bytes);
std::string ReadBytes(const std::filesystem::path& file);

// UTF-16LE bytes of text, without a mark.
std::string Utf16Le(std::u16string_view text);

// The folder with the test data files.
std::filesystem::path DataDir();

}  // namespace tarvik::test
