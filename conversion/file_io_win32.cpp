/*
 * Implements the file system on Win32. Inputs are opened for reading while others may still read
 * and write them, and outputs are created or emptied with no sharing. Handle owns each system
 * handle until release passes it to a reader or writer, and these throw FileError with the
 * system's message when a call fails. Paths that are too long or hold a NUL are refused before the
 * system sees them. NativeFileSystem hands out one shared instance.
 */
#include <windows.h>

#include <algorithm>
#include <climits>
#include <utility>

#include "failure.h"
#include "file_io.h"
#include "win32_error.h"

namespace tarvik {

namespace {

// Owns one file handle.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (valid()) CloseHandle(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    // CreateFileW signals failure with INVALID_HANDLE_VALUE rather than a null handle.
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    // After release, the destructor closes nothing, so ownership passes to whoever takes the
    // value.
    HANDLE release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }

private:
    HANDLE handle_;
};

// Without long-path support Windows takes paths of at most MAX_PATH - 1
// characters; refuse longer ones the same way on every version and under Wine.
bool TooLong(std::u16string_view path) {
    // MAX_PATH counts the terminating NUL, so 259 characters pass and 260 are refused.
    return path.size() >= MAX_PATH;
}

// The system would take a path only up to its first NUL and open another file
// than the one named.
bool HasNul(std::u16string_view path) {
    return path.find(u'\0') != std::u16string_view::npos;
}

std::wstring Terminated(std::u16string_view path) {
    // Copies each UTF-16 unit into a wchar_t, which is 16 bits on Windows. The wstring's own
    // terminator supplies the NUL for c_str.
    return std::wstring(path.begin(), path.end());
}

class Win32Reader final : public ByteReader {
public:
    explicit Win32Reader(HANDLE handle) : handle_(handle) {}

    std::size_t Read(char* buffer, std::size_t size) override {
        DWORD count = 0;
        // ReadFile takes a DWORD count, so a request is capped at 1 GiB. A short count is returned
        // as it is, and 0 means the end of the file.
        const auto request = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
        if (!ReadFile(handle_.get(), buffer, request, &count, nullptr)) {
            throw FileError(Failure::ReadInput, SystemErrorText(GetLastError()));
        }
        return count;
    }
    // The output is opened without sharing, which already keeps it from being
    // the open input.
    FileId Id() const override { return {}; }

private:
    Handle handle_;
};

class Win32Writer final : public ByteWriter {
public:
    explicit Win32Writer(HANDLE handle) : handle_(handle) {}

    void Write(const char* bytes, std::size_t size) override {
        // WriteFile may write fewer bytes than asked, so the loop continues from where it stopped,
        // with at most 1 GiB per call.
        while (size > 0) {
            DWORD count = 0;
            const auto request = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
            if (!WriteFile(handle_.get(), bytes, request, &count, nullptr)) {
                throw FileError(Failure::WriteOutput, SystemErrorText(GetLastError()));
            }
            bytes += count;
            size -= count;
        }
    }
    void Close() override {
        // The handle is released first, so the Handle destructor cannot close it a second time
        // even when closing fails.
        if (!CloseHandle(handle_.release())) {
            throw FileError(Failure::WriteOutput, SystemErrorText(GetLastError()));
        }
    }

private:
    Handle handle_;
};

class Win32FileSystem final : public FileSystem {
public:
    OpenResult<ByteReader> OpenInput(std::u16string_view path) override {
        // A refused path gets the system's own text for that error, worded as if the system had
        // refused it.
        if (TooLong(path)) return {nullptr, SystemErrorText(ERROR_FILENAME_EXCED_RANGE)};
        if (HasNul(path)) return {nullptr, SystemErrorText(ERROR_INVALID_NAME)};
        // OPEN_EXISTING never creates the input, and FILE_SHARE_WRITE lets it be read while
        // another program holds it open for writing.
        Handle handle(CreateFileW(Terminated(path).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!handle.valid()) return {nullptr, SystemErrorText(GetLastError())};
        return {std::make_unique<Win32Reader>(handle.release()), {}};
    }

    OpenResult<ByteWriter> CreateOutput(std::u16string_view path, const FileId&) override {
        if (TooLong(path)) return {nullptr, SystemErrorText(ERROR_FILENAME_EXCED_RANGE)};
        if (HasNul(path)) return {nullptr, SystemErrorText(ERROR_INVALID_NAME)};
        // CREATE_ALWAYS empties an existing file or creates a new one. Share mode 0 lets no other
        // handle open it while it is written.
        Handle handle(CreateFileW(Terminated(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!handle.valid()) return {nullptr, SystemErrorText(GetLastError())};
        return {std::make_unique<Win32Writer>(handle.release()), {}};
    }
};

}  // namespace

FileSystem& NativeFileSystem() {
    // A function-local static, built on first use and the same object for every caller after that.
    static Win32FileSystem fileSystem;
    return fileSystem;
}

}  // namespace tarvik
