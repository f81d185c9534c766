#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "descriptor_posix.h"
#include "ending_signals_posix.h"
#include "failure.h"
#include "file_io.h"
#include "path_parts.h"
#include "text.h"

namespace tarvik {

namespace {

Cause ErrnoCause(int error) {
    return Cause::OfSystem(static_cast<unsigned long>(error));
}

FileId IdOf(const struct stat& info) {
    return FileId{true, static_cast<std::uint64_t>(info.st_dev),
                  static_cast<std::uint64_t>(info.st_ino)};
}

// Opens without blocking (a FIFO must not hang the job), then switches the
// descriptor back to blocking reads and writes.
int OpenNonBlocking(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd >= 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

class PosixReader final : public ByteReader {
public:
    PosixReader(int fd, FileId id) : fd_(fd), id_(id) {}

    std::size_t Read(char* buffer, std::size_t size) override {
        for (;;) {
            const ssize_t count = ::read(fd_.get(), buffer, size);
            if (count >= 0) return static_cast<std::size_t>(count);
            if (errno != EINTR) throw FileError(Outcome::ReadFailed, ErrnoCause(errno));
        }
    }
    FileId Id() const override { return id_; }

private:
    Descriptor fd_;
    FileId id_;
};

class PosixWriter final : public ByteWriter {
public:
    explicit PosixWriter(int fd) : fd_(fd) {}

    void Write(const char* bytes, std::size_t size) override {
        while (size > 0) {
            const ssize_t count = ::write(fd_.get(), bytes, size);
            if (count < 0) {
                if (errno == EINTR) continue;
                throw FileError(Outcome::WriteFailed, ErrnoCause(errno));
            }
            bytes += count;
            size -= static_cast<std::size_t>(count);
        }
    }
    void Close() override {
        if (::close(fd_.release()) != 0 && errno != EINTR) {
            throw FileError(Outcome::WriteFailed, ErrnoCause(errno));
        }
    }
    bool TakeBack(std::uint64_t size) override {
        struct stat info {};
        if (::fstat(fd_.get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
        const auto offset = static_cast<off_t>(size);
        if (::ftruncate(fd_.get(), offset) != 0 || ::lseek(fd_.get(), offset, SEEK_SET) < 0) {
            throw FileError(Outcome::WriteFailed, ErrnoCause(errno));
        }
        return true;
    }

private:
    Descriptor fd_;
};

#ifndef __EMSCRIPTEN__
// Holds those signals back while it lives, so that the list below never
// changes under the handler.
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (const int signal : kEndingSignals) sigaddset(&held, signal);
        ::sigprocmask(SIG_BLOCK, &held, &previous_);
    }
    ~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t previous_;
};

// The staged files that exist now, so that a signal that ends the program
// removes them first. A signal handler reaches only what is global: this
// list, of names the staged files own, is that state, and it changes only
// with the signals held back. While a command catches the signals itself
// (--flash, --read), it unwinds instead and each staged file removes
// itself.
struct StagedName {
    const char* path = nullptr;
    StagedName* next = nullptr;
    StagedName* previous = nullptr;
};

struct StagedNames {
    StagedName* first = nullptr;
    std::optional<EndingSignalsCaught> signals;  // while the list is not empty
};

StagedNames stagedNames;

void RemoveStagedFilesAndEnd(int signal) {
    for (const StagedName* name = stagedNames.first; name != nullptr; name = name->next) {
        ::unlink(name->path);
    }
    // The signal then ends the program as it would have without us.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// Puts a staged file's name on the list while it lives; the first name
// installs the handler, the last one gone puts back what was there. A
// signal ignored (nohup's SIGHUP) stays ignored.
class SignalSafeName {
public:
    explicit SignalSafeName(const std::string& path) {
        entry_.path = path.c_str();
        entry_.next = stagedNames.first;
        if (entry_.next != nullptr) entry_.next->previous = &entry_;
        stagedNames.first = &entry_;
        if (entry_.next == nullptr) stagedNames.signals.emplace(RemoveStagedFilesAndEnd);
    }
    ~SignalSafeName() {
        const SignalsHeld held;
        if (entry_.previous != nullptr) entry_.previous->next = entry_.next;
        if (entry_.next != nullptr) entry_.next->previous = entry_.previous;
        if (stagedNames.first == &entry_) stagedNames.first = entry_.next;
        if (stagedNames.first == nullptr) stagedNames.signals.reset();
    }
    SignalSafeName(const SignalSafeName&) = delete;
    SignalSafeName& operator=(const SignalSafeName&) = delete;

private:
    StagedName entry_;
};
#endif

// A file named ".NAME.tarvik-XXXXXX" beside its destination, or, where the
// destination is a device or a pipe, the destination itself: there is no file
// to replace, only one to write to.
//
// A staged file is made with the ending signals held back (SignalsHeld), so
// that its name is on the list before a signal could come.
class PosixStagedFile final : public StagedFile {
public:
    PosixStagedFile(int fd, std::string temporary, std::string destination)
        : writer_(fd), temporary_(std::move(temporary)), destination_(std::move(destination)) {
#ifndef __EMSCRIPTEN__
        if (!temporary_.empty()) name_ = std::make_unique<SignalSafeName>(temporary_);
#endif
    }
    ~PosixStagedFile() override {
        if (!committed_ && !temporary_.empty()) ::unlink(temporary_.c_str());
    }

    void Write(const char* bytes, std::size_t size) override {
        writer_.Write(bytes, size);
    }
    void Commit() override {
        writer_.Close();
        if (!temporary_.empty() && ::rename(temporary_.c_str(), destination_.c_str()) != 0) {
            throw FileError(Outcome::WriteFailed, ErrnoCause(errno));
        }
        committed_ = true;
    }

private:
    PosixWriter writer_;
    std::string temporary_, destination_;
    bool committed_ = false;
#ifndef __EMSCRIPTEN__
    std::unique_ptr<SignalSafeName> name_;  // goes first, after the unlink
#endif
};

class PosixFileSystem final : public FileSystem {
public:
    OpenResult<ByteReader> OpenInput(std::u16string_view path) override {
        if (HasNul(path)) return {nullptr, ErrnoCause(EINVAL)};
        Descriptor fd(OpenNonBlocking(ToUtf8Name(path), O_RDONLY));
        if (fd.get() < 0) return {nullptr, ErrnoCause(errno)};
        struct stat info {};
        if (::fstat(fd.get(), &info) != 0) return {nullptr, ErrnoCause(errno)};
        if (S_ISDIR(info.st_mode)) return {nullptr, ErrnoCause(EISDIR)};
        return {std::make_unique<PosixReader>(fd.release(), IdOf(info)), {}};
    }

    OpenResult<ByteWriter> CreateOutput(std::u16string_view path) override {
        if (HasNul(path)) return {nullptr, ErrnoCause(EINVAL)};
        // Not truncated yet: nothing changes before the file is known to be ours.
        Descriptor fd(OpenNonBlocking(ToUtf8Name(path), O_WRONLY | O_CREAT));
        if (fd.get() < 0) return {nullptr, ErrnoCause(errno)};
        struct stat info {};
        if (::fstat(fd.get(), &info) != 0) return {nullptr, ErrnoCause(errno)};
        // Another conversion writing the same output holds this lock; the two
        // would otherwise mix their texts in one file.
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK) return {nullptr, Cause::Of(Cause::Code::OutputBusy)};
            if (errno != ENOLCK && errno != EINVAL) return {nullptr, ErrnoCause(errno)};
        }
        if (S_ISREG(info.st_mode) && ::ftruncate(fd.get(), 0) != 0)
            return {nullptr, ErrnoCause(errno)};
        return {std::make_unique<PosixWriter>(fd.release()), {}};
    }

    // The new file is made under a name of its own that nobody else holds,
    // with the mode of the file it replaces, or the mode every created file
    // gets (0666 less the umask). A link is followed, so that the file it
    // names is replaced, as the conversion writes through links too.
    OpenResult<StagedFile> Stage(std::u16string_view path) override {
        if (HasNul(path)) return {nullptr, ErrnoCause(EINVAL)};
        std::string destination = ToUtf8Name(path);
        struct stat info {};
        if (::stat(destination.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
            Descriptor fd(OpenNonBlocking(destination, O_WRONLY));
            if (fd.get() < 0) return {nullptr, ErrnoCause(errno)};
            return {std::make_unique<PosixStagedFile>(fd.release(), "", destination), {}};
        }
        if (::lstat(destination.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
            if (char* const target = ::realpath(destination.c_str(), nullptr)) {
                destination = target;
                std::free(target);
            }
        }
        // An existing file is replaced only where it could be written in
        // place, and the new one keeps its permission bits.
        std::optional<mode_t> mode;
        if (::stat(destination.c_str(), &info) == 0) {
            if (Descriptor probe(OpenNonBlocking(destination, O_WRONLY)); probe.get() < 0) {
                return {nullptr, ErrnoCause(errno)};
            }
            mode = info.st_mode & 07777;
        }
        OpenResult<StagedFile> result;
        const Staging made = MakeStagedFile(
            SplitPath(FromUtf8Name(destination), PathStyle::Posix), u'.',
            [&](const std::u16string& name) {
                const std::string temporary = ToUtf8Name(name);
#ifndef __EMSCRIPTEN__
                const SignalsHeld held;
#endif
                const int fd =
                    ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
                if (fd < 0) {
                    result.cause = ErrnoCause(errno);
                    return errno == EEXIST ? Staging::Exists : Staging::Failed;
                }
                result.file = std::make_unique<PosixStagedFile>(fd, temporary, destination);
                if (mode && ::fchmod(fd, *mode) != 0) {
                    result = {nullptr, ErrnoCause(errno)};
                    return Staging::Failed;
                }
                return Staging::Made;
            });
        if (made == Staging::Made) result.cause = {};
        return result;
    }

    FileId Identify(std::u16string_view path) override {
        struct stat info {};
        if (HasNul(path) || ::stat(ToUtf8Name(path).c_str(), &info) != 0) return {};
        return IdOf(info);
    }

    FileKind KindOf(std::u16string_view path) override {
        struct stat info {};
        if (HasNul(path)) return FileKind::None;
        if (::stat(ToUtf8Name(path).c_str(), &info) != 0) {
            return errno == ENOENT || errno == ENOTDIR ? FileKind::None : FileKind::Other;
        }
        return S_ISREG(info.st_mode) ? FileKind::Plain : FileKind::Other;
    }
};

}  // namespace

PathStyle NativePathStyle() {
    return PathStyle::Posix;
}

FileSystem& NativeFileSystem() {
    static PosixFileSystem fileSystem;
    return fileSystem;
}

}  // namespace tarvik
