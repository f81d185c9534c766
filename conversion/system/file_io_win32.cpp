#include <windows.h>

#include <algorithm>
#include <climits>
#include <random>
#include <string>
#include <utility>

#include "failure.h"
#include "file_io.h"
#include "path_parts.h"
#include "system_error.h"
#include "wide_text.h"

namespace tarvik {

namespace {

// Owns one file handle.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    Handle(Handle&& other) noexcept : handle_(other.release()) {}
    ~Handle() {
        if (valid()) CloseHandle(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    HANDLE release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }

private:
    HANDLE handle_;
};

// Refuse longer paths the same way on every version of Windows and under Wine.
bool TooLong(std::u16string_view path) {
    return path.size() > kMaxPathLength;
}

// The system would take a path only up to its first NUL and open another file
// than the one named.
bool HasNul(std::u16string_view path) {
    return path.find(u'\0') != std::u16string_view::npos;
}

// The volume and the file's index on it.
FileId IdOf(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle, &info)) return {};
    return {true, info.dwVolumeSerialNumber,
            std::uint64_t{info.nFileIndexHigh} << 32 | info.nFileIndexLow};
}

class Win32Reader final : public ByteReader {
public:
    explicit Win32Reader(HANDLE handle) : handle_(handle) {}

    std::size_t Read(char* buffer, std::size_t size) override {
        DWORD count = 0;
        const auto request = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
        if (!ReadFile(handle_.get(), buffer, request, &count, nullptr)) {
            throw FileError(Outcome::ReadFailed, Cause::OfSystem(GetLastError()));
        }
        return count;
    }
    // The output is opened without sharing, which already keeps it from being
    // the open input.
    FileId Id() const override { return IdOf(handle_.get()); }

private:
    Handle handle_;
};

class Win32Writer final : public ByteWriter {
public:
    explicit Win32Writer(HANDLE handle) : handle_(handle) {}

    void Write(const char* bytes, std::size_t size) override {
        while (size > 0) {
            DWORD count = 0;
            const auto request = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
            if (!WriteFile(handle_.get(), bytes, request, &count, nullptr)) {
                throw FileError(Outcome::WriteFailed, Cause::OfSystem(GetLastError()));
            }
            bytes += count;
            size -= count;
        }
    }
    void Close() override {
        if (!CloseHandle(handle_.release())) {
            throw FileError(Outcome::WriteFailed, Cause::OfSystem(GetLastError()));
        }
    }

private:
    Handle handle_;
};

// Opens or creates the file with CreateFileW; an invalid handle and the
// system's reason when it cannot.
Handle Open(std::u16string_view path, DWORD access, DWORD share, DWORD disposition, Cause& cause) {
    if (TooLong(path)) {
        cause = Cause::OfSystem(ERROR_FILENAME_EXCED_RANGE);
    } else if (HasNul(path)) {
        cause = Cause::OfSystem(ERROR_INVALID_NAME);
    } else {
        Handle handle(CreateFileW(Wide(path).c_str(), access, share, nullptr, disposition,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!handle.valid()) cause = Cause::OfSystem(GetLastError());
        return handle;
    }
    return Handle(INVALID_HANDLE_VALUE);
}

// A file named "~NAME.tarvik-NNNNNN" beside its destination, held without
// sharing until it takes the destination's place.
class Win32StagedFile final : public StagedFile {
public:
    Win32StagedFile(HANDLE handle, std::wstring temporary, std::wstring destination)
        : writer_(handle), temporary_(std::move(temporary)), destination_(std::move(destination)) {}
    ~Win32StagedFile() override {
        if (committed_) return;
        try {
            writer_.Close();
        } catch (const FileError&) {
        }
        DeleteFileW(temporary_.c_str());
    }

    void Write(const char* bytes, std::size_t size) override { writer_.Write(bytes, size); }
    void Commit() override {
        writer_.Close();
        if (!MoveFileExW(temporary_.c_str(), destination_.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            throw FileError(Outcome::WriteFailed, Cause::OfSystem(GetLastError()));
        }
        committed_ = true;
    }

private:
    Win32Writer writer_;
    std::wstring temporary_, destination_;
    bool committed_ = false;
};

class Win32FileSystem final : public FileSystem {
public:
    OpenResult<ByteReader> OpenInput(std::u16string_view path) override {
        OpenResult<ByteReader> result;
        Handle handle = Open(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING,
                             result.cause);
        if (handle.valid()) result.file = std::make_unique<Win32Reader>(handle.release());
        return result;
    }

    // No sharing: another program holding the file, or the input itself, makes
    // the creation fail before anything of the file is changed.
    OpenResult<ByteWriter> CreateOutput(std::u16string_view path) override {
        OpenResult<ByteWriter> result;
        Handle handle = Open(path, GENERIC_WRITE, 0, CREATE_ALWAYS, result.cause);
        if (handle.valid()) result.file = std::make_unique<Win32Writer>(handle.release());
        return result;
    }

    OpenResult<StagedFile> Stage(std::u16string_view path) override {
        // An existing file is replaced only where it could be written in
        // place (not read-only, not held without sharing), and the new one
        // keeps its attributes.
        DWORD attributes = FILE_ATTRIBUTE_NORMAL;
        if (!TooLong(path) && !HasNul(path)) {
            const DWORD existing = GetFileAttributesW(Wide(path).c_str());
            if (existing != INVALID_FILE_ATTRIBUTES && !(existing & FILE_ATTRIBUTE_DIRECTORY)) {
                Cause cause;
                if (!Open(path, GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING,
                          cause)
                         .valid()) {
                    return {nullptr, std::move(cause)};
                }
                attributes = existing;
            }
        }
        const PathParts parts = SplitPath(path, PathStyle::Windows);
        const std::u16string stem =
            parts.drive + parts.directory + u"~" + parts.name + parts.extension + u".tarvik-";
        std::random_device random;
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string number = std::to_string(random() % 1000000);
            const std::u16string temporary = stem + std::u16string(number.begin(), number.end());
            if (TooLong(temporary)) return {nullptr, Cause::OfSystem(ERROR_FILENAME_EXCED_RANGE)};
            if (HasNul(temporary)) return {nullptr, Cause::OfSystem(ERROR_INVALID_NAME)};
            Handle handle(CreateFileW(Wide(temporary).c_str(), GENERIC_WRITE, 0, nullptr,
                                      CREATE_NEW, attributes, nullptr));
            if (handle.valid()) {
                return {std::make_unique<Win32StagedFile>(handle.release(), Wide(temporary),
                                                          Wide(path)),
                        {}};
            }
            const DWORD error = GetLastError();
            if (error != ERROR_FILE_EXISTS) return {nullptr, Cause::OfSystem(error)};
        }
        return {nullptr, Cause::OfSystem(ERROR_FILE_EXISTS)};
    }

    // Read through a handle that asks for no access and lets every other
    // opener be.
    FileId Identify(std::u16string_view path) override {
        if (TooLong(path) || HasNul(path)) return {};
        const Handle handle(CreateFileW(
            Wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        return handle.valid() ? IdOf(handle.get()) : FileId{};
    }

    // A file on a disk, not a folder; consoles, serial ports and pipes are
    // other kinds.
    FileKind KindOf(std::u16string_view path) override {
        if (TooLong(path) || HasNul(path)) return FileKind::None;
        const Handle handle(CreateFileW(
            Wide(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (!handle.valid()) {
            const DWORD error = GetLastError();
            return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? FileKind::None
                                                                                  : FileKind::Other;
        }
        BY_HANDLE_FILE_INFORMATION information{};
        if (GetFileType(handle.get()) != FILE_TYPE_DISK ||
            !GetFileInformationByHandle(handle.get(), &information) ||
            (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            return FileKind::Other;
        }
        return FileKind::Plain;
    }
};

}  // namespace

FileSystem& NativeFileSystem() {
    static Win32FileSystem fileSystem;
    return fileSystem;
}

}  // namespace tarvik
