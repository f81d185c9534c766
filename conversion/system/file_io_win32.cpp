#include <windows.h>

#include <algorithm>
#include <climits>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "failure.h"
#include "file_io.h"
#include "path_parts.h"
#include "system_error.h"
#include "wide_text.h"
#include "win32_handle.h"

namespace tarvik {

namespace {

using win32::Handle;

// Refuse longer paths the same way on every version of Windows and under Wine.
bool TooLong(std::u16string_view path) {
    return path.size() > kMaxPathLength;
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
        if (!handle_.close()) {
            throw FileError(Outcome::WriteFailed, Cause::OfSystem(GetLastError()));
        }
    }
    bool TakeBack(std::uint64_t size) override {
        if (GetFileType(handle_.get()) != FILE_TYPE_DISK) return false;
        LARGE_INTEGER offset{};
        offset.QuadPart = static_cast<LONGLONG>(size);
        if (!SetFilePointerEx(handle_.get(), offset, nullptr, FILE_BEGIN) ||
            !SetEndOfFile(handle_.get())) {
            throw FileError(Outcome::WriteFailed, Cause::OfSystem(GetLastError()));
        }
        return true;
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

class Win32StagedFile;

// The staged files that exist now, so that a console event that ends the
// program (Ctrl-C, Ctrl-Break, its console closed) removes them first. The
// system runs console handlers on a thread of their own, and a handler reaches
// only what is global: this list is that state. It, and the handle and name
// of each file on it, change only under its lock. While a command catches
// Ctrl-C itself (--flash, --read), its handler comes first and the work
// unwinds instead, each staged file removing itself.
struct StagedFiles {
    std::mutex lock;
    std::vector<Win32StagedFile*> files;
};

StagedFiles stagedFiles;

BOOL WINAPI RemoveStagedFilesAndEnd(DWORD event);

// A file named "~NAME.tarvik-NNNNNN" beside its destination, held without
// sharing until it takes the destination's place; or, where the destination
// is a pipe or a device, the destination itself: there is no file to replace,
// only one to write to.
class Win32StagedFile final : public StagedFile {
public:
    Win32StagedFile(HANDLE handle, std::wstring temporary, std::wstring destination)
        : writer_(handle),
          handle_(handle),
          temporary_(std::move(temporary)),
          destination_(std::move(destination)) {
        if (temporary_.empty()) return;
        const std::lock_guard held(stagedFiles.lock);
        stagedFiles.files.push_back(this);
        // The first staged file puts the handler in place, the last one gone
        // takes it away.
        if (stagedFiles.files.size() == 1) SetConsoleCtrlHandler(RemoveStagedFilesAndEnd, TRUE);
    }
    ~Win32StagedFile() override {
        if (temporary_.empty()) return;
        const std::lock_guard held(stagedFiles.lock);
        if (!committed_) {
            CloseQuietly();
            DeleteFileW(temporary_.c_str());
        }
        std::erase(stagedFiles.files, this);
        if (stagedFiles.files.empty()) SetConsoleCtrlHandler(RemoveStagedFilesAndEnd, FALSE);
    }

    void Write(const char* bytes, std::size_t size) override { writer_.Write(bytes, size); }
    void Commit() override {
        if (temporary_.empty()) {
            writer_.Close();
            committed_ = true;
            return;
        }
        // Closed and moved in one step for the handler: it finds the file
        // open, or in its place.
        const std::lock_guard held(stagedFiles.lock);
        handle_ = INVALID_HANDLE_VALUE;
        writer_.Close();
        if (!MoveFileExW(temporary_.c_str(), destination_.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            throw FileError(Outcome::WriteFailed, Cause::OfSystem(GetLastError()));
        }
        committed_ = true;
    }

    // Called with the list's lock held, by the handler, which then ends the
    // program: another thread may be writing through the handle, so it is
    // not closed but marked to go when the program's handles close. A file
    // no longer open is removed at once.
    void RemoveAtEnd() {
        if (committed_) return;
        FILE_DISPOSITION_INFO remove{TRUE};
        if (handle_ == INVALID_HANDLE_VALUE ||
            !SetFileInformationByHandle(handle_, FileDispositionInfo, &remove, sizeof remove)) {
            DeleteFileW(temporary_.c_str());
        }
    }

private:
    void CloseQuietly() {
        handle_ = INVALID_HANDLE_VALUE;
        try {
            writer_.Close();
        } catch (const FileError&) {
        }
    }

    Win32Writer writer_;
    HANDLE handle_;  // the writer's, while it is open
    std::wstring temporary_, destination_;
    bool committed_ = false;
};

BOOL WINAPI RemoveStagedFilesAndEnd(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) {
        return FALSE;
    }
    // Held until the program ends, so that no staged file is made, moved or
    // closed meanwhile.
    stagedFiles.lock.lock();
    if (stagedFiles.files.empty()) {
        stagedFiles.lock.unlock();
        return FALSE;
    }
    for (Win32StagedFile* file : stagedFiles.files) file->RemoveAtEnd();
    // Then the program ends as the system's own handler ends it.
    ExitProcess(STATUS_CONTROL_C_EXIT);
}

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
        // A pipe or a device is written to as it is; it is opened only once,
        // as a pipe's waiting end is taken by every opening. An existing file
        // is replaced only where it could be written in place (not
        // read-only, not held without sharing), and the new one keeps its
        // attributes.
        DWORD attributes = FILE_ATTRIBUTE_NORMAL;
        Cause cause;
        if (Handle existing =
                Open(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     OPEN_EXISTING, cause);
            existing.valid()) {
            BY_HANDLE_FILE_INFORMATION information{};
            if (GetFileType(existing.get()) != FILE_TYPE_DISK) {
                return {std::make_unique<Win32StagedFile>(existing.release(), L"", Wide(path)), {}};
            }
            if (GetFileInformationByHandle(existing.get(), &information)) {
                attributes = information.dwFileAttributes;
            }
        } else if (!TooLong(path) && !HasNul(path)) {
            const DWORD found = GetFileAttributesW(Wide(path).c_str());
            if (found != INVALID_FILE_ATTRIBUTES && !(found & FILE_ATTRIBUTE_DIRECTORY)) {
                return {nullptr, std::move(cause)};
            }
        }
        OpenResult<StagedFile> result;
        const Staging made = MakeStagedFile(
            SplitPath(path, PathStyle::Windows), u'~', [&](const std::u16string& temporary) {
                DWORD error = ERROR_SUCCESS;
                if (TooLong(temporary)) {
                    error = ERROR_FILENAME_EXCED_RANGE;
                } else if (HasNul(temporary)) {
                    error = ERROR_INVALID_NAME;
                } else {
                    // DELETE lets a console event remove it through this handle.
                    Handle handle(CreateFileW(Wide(temporary).c_str(), GENERIC_WRITE | DELETE, 0,
                                              nullptr, CREATE_NEW, attributes, nullptr));
                    if (handle.valid()) {
                        result.file = std::make_unique<Win32StagedFile>(
                            handle.release(), Wide(temporary), Wide(path));
                        return Staging::Made;
                    }
                    error = GetLastError();
                }
                result.cause = Cause::OfSystem(error);
                return error == ERROR_FILE_EXISTS ? Staging::Exists : Staging::Failed;
            });
        if (made == Staging::Made) result.cause = {};
        return result;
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

PathStyle NativePathStyle() {
    return PathStyle::Windows;
}

FileSystem& NativeFileSystem() {
    static Win32FileSystem fileSystem;
    return fileSystem;
}

}  // namespace tarvik
