// The page's file system: the dropped files and the outputs made from them,
// all in memory. Nothing in it fails but a path that names no file.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "file_io.h"

namespace tarvik::web {

class MemoryFileSystem final : public FileSystem {
public:
    // Puts a file at path, replacing any there.
    void Put(std::u16string_view path, std::string bytes);
    // Puts a file at path that cannot be opened, for the reason given (the
    // browser's words; none when empty).
    void PutUnreadable(std::u16string_view path, std::u16string reason);
    // The bytes at path, or nothing when path names no file.
    const std::string* Find(std::u16string_view path) const;

    OpenResult<ByteReader> OpenInput(std::u16string_view path) override;
    OpenResult<ByteWriter> CreateOutput(std::u16string_view path) override;
    FileId Identify(std::u16string_view path) override;
    FileKind KindOf(std::u16string_view path) override;
    OpenResult<StagedFile> Stage(std::u16string_view path) override;

private:
    struct File {
        std::uint64_t index = 0;
        std::string bytes;
        std::optional<Cause> unreadable;  // why it cannot be opened
    };
    File& Make(std::u16string_view path);

    std::map<std::u16string, File, std::less<>> files_;
    std::uint64_t made_ = 0;
};

}  // namespace tarvik::web
