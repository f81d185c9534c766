/*
 * Keeps each file as a string in a map ordered by path, and hands out readers, writers and staged
 * files that work on those strings. A reader copies out of the file's own string and a writer
 * appends to it, while a staged file gathers its bytes apart and puts them at its path only on
 * Commit. Each path gets an index once, when first made, and Identify turns that index into its
 * id. A file marked unreadable stays in the map, so Find and KindOf still see it while OpenInput
 * refuses it.
 */
#include "memory_files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace tarvik::web {

namespace {

class MemoryReader final : public ByteReader {
public:
    MemoryReader(const std::string& bytes, FileId id) : bytes_(bytes), id_(id) {}
    std::size_t Read(char* buffer, std::size_t size) override {
        // Copies what is left, up to size; once position_ reaches the end, each call gives 0.
        const std::size_t count = std::min(size, bytes_.size() - position_);
        std::memcpy(buffer, bytes_.data() + position_, count);
        position_ += count;
        return count;
    }
    FileId Id() const override { return id_; }

private:
    // Refers to the string held in the file system's map, so the reader copies from the bytes
    // stored there rather than from a copy of its own.
    const std::string& bytes_;
    FileId id_;
    std::size_t position_ = 0;
};

class MemoryWriter final : public ByteWriter {
public:
    explicit MemoryWriter(std::string& bytes) : bytes_(bytes) {}
    void Write(const char* bytes, std::size_t size) override { bytes_.append(bytes, size); }
    void Close() override {}
    // Cuts the file back to size bytes; a size past the end pads with zero bytes, as
    // std::string::resize does.
    bool TakeBack(std::uint64_t size) override {
        bytes_.resize(static_cast<std::size_t>(size));
        return true;
    }

private:
    std::string& bytes_;
};

class MemoryStagedFile final : public StagedFile {
public:
    MemoryStagedFile(MemoryFileSystem& files, std::u16string_view path)
        : files_(files), path_(path) {}
    void Write(const char* bytes, std::size_t size) override { bytes_.append(bytes, size); }
    // Only here does the path change: Put replaces any file there and clears its unreadable mark,
    // while a staged file never committed leaves nothing at its path.
    void Commit() override { files_.Put(path_, std::move(bytes_)); }

private:
    MemoryFileSystem& files_;
    std::u16string path_;
    std::string bytes_;
};

}  // namespace

MemoryFileSystem::File& MemoryFileSystem::Make(std::u16string_view path) {
    const auto [file, made] = files_.try_emplace(std::u16string(path));
    // Only a path not yet in the map gets a new index, so the first path made gets 1 and the
    // second 2; replacing a file keeps its index.
    if (made) file->second.index = ++made_;
    return file->second;
}

void MemoryFileSystem::Put(std::u16string_view path, std::string bytes) {
    File& file = Make(path);
    file.bytes = std::move(bytes);
    file.unreadable.reset();
}

void MemoryFileSystem::PutUnreadable(std::u16string_view path, std::u16string reason) {
    File& file = Make(path);
    file.bytes.clear();
    // With no reason, the cause carries no code; otherwise it is a System cause carrying the
    // browser's words.
    file.unreadable = reason.empty() ? Cause::Of(Cause::Code::None)
                                     : Cause{Cause::Code::System, 0, std::move(reason)};
}

const std::string* MemoryFileSystem::Find(std::u16string_view path) const {
    const auto file = files_.find(path);
    // A file marked unreadable gives its empty bytes here, not nullptr.
    return file == files_.end() ? nullptr : &file->second.bytes;
}

OpenResult<ByteReader> MemoryFileSystem::OpenInput(std::u16string_view path) {
    const auto file = files_.find(path);
    // A path not in the map gives ENOENT, the errno a missing file gives.
    if (file == files_.end()) return {nullptr, Cause::OfSystem(ENOENT)};
    if (file->second.unreadable) return {nullptr, *file->second.unreadable};
    return {std::make_unique<MemoryReader>(file->second.bytes, Identify(path)), {}};
}

OpenResult<ByteWriter> MemoryFileSystem::CreateOutput(std::u16string_view path) {
    File& file = Make(path);
    // Creating an output empties any file there and lifts its unreadable mark, so the writer
    // starts from nothing.
    file.bytes.clear();
    file.unreadable.reset();
    return {std::make_unique<MemoryWriter>(file.bytes), {}};
}

FileId MemoryFileSystem::Identify(std::u16string_view path) {
    const auto file = files_.find(path);
    if (file == files_.end()) return {};
    // The same path gives the same id on every call, and two paths never share one, because each
    // index is given only once and no entry is removed.
    return {true, 0, file->second.index};
}

FileKind MemoryFileSystem::KindOf(std::u16string_view path) {
    // An unreadable file still counts as Plain.
    return files_.find(path) == files_.end() ? FileKind::None : FileKind::Plain;
}

OpenResult<StagedFile> MemoryFileSystem::Stage(std::u16string_view path) {
    return {std::make_unique<MemoryStagedFile>(*this, path), {}};
}

}  // namespace tarvik::web
