// The file seams of the conversion job: reading the input, writing the output.
// Each platform implements them once; tests may put their own in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "failure.h"
#include "path_parts.h"

namespace tarvik {

// Identifies a file independently of the path that reached it.
struct FileId {
    bool known = false;
    std::uint64_t device = 0;
    std::uint64_t index = 0;

    bool SameAs(const FileId& other) const {
        return known && other.known && device == other.device && index == other.index;
    }
};

// An open input. Read() fills up to size bytes and returns how many it read, 0
// at the end; it throws FileError when the read fails.
class ByteReader {
public:
    virtual ~ByteReader() = default;
    virtual std::size_t Read(char* buffer, std::size_t size) = 0;
    virtual FileId Id() const = 0;
};

// An open output. Every Write() hands its bytes to the system at once, as one
// write; it throws FileError when the write fails. Close() reports a failure
// to flush as a write error too; the destructor closes quietly.
class ByteWriter {
public:
    virtual ~ByteWriter() = default;
    virtual void Write(const char* bytes, std::size_t size) = 0;
    virtual void Close() = 0;
    // Cuts the output back to its first `size` bytes, the next write going
    // there; false, with nothing changed, where the output cannot be cut (a
    // pipe, a device). Throws FileError when the system fails it.
    virtual bool TakeBack(std::uint64_t /*size*/) { return false; }
};

// A new file beside its destination that takes the destination's place only
// when it is complete: until Commit() nothing at the destination changes, and
// a staged file that is never committed is removed. Write() and Commit()
// throw FileError when they fail.
class StagedFile {
public:
    virtual ~StagedFile() = default;
    virtual void Write(const char* bytes, std::size_t size) = 0;
    virtual void Commit() = 0;
};

// What a path names: nothing, a plain file of data, or something else (a
// folder, a device, a pipe), which is never read to be judged.
enum class FileKind { None, Plain, Other };

// Either an open file or why it could not be opened.
template <class File>
struct OpenResult {
    std::unique_ptr<File> file;
    Cause cause;  // Code::None when the file is open
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    virtual OpenResult<ByteReader> OpenInput(std::u16string_view path) = 0;

    // Creates the output or truncates an existing one; write access only and,
    // where the system allows it, no sharing with other openers.
    virtual OpenResult<ByteWriter> CreateOutput(std::u16string_view path) = 0;

    // Which file the path names now; unknown when it names none.
    virtual FileId Identify(std::u16string_view path) = 0;

    // What the path names now, following links.
    virtual FileKind KindOf(std::u16string_view path) = 0;

    // Starts a new file that will replace path, or create it, when committed.
    virtual OpenResult<StagedFile> Stage(std::u16string_view path) = 0;
};

// The file system of the platform the program runs on.
FileSystem& NativeFileSystem();

// What every platform's file system does alike, over the few calls that
// differ.
//
// A path with a NUL inside is refused: the system would take it only up to
// the NUL and open another file than the one named.
bool HasNul(std::u16string_view path);

// A staged file is made beside its destination under a name nobody else
// holds, "<mark>NAME.tarvik-N" with N drawn at random below 1,000,000 (the
// mark hides it on POSIX, ".", and sets it apart on Windows, "~"); a file
// found there already under the name drawn makes another draw, up to 100.
// `make` creates the file under the name it is given and says how it went;
// the result is Made once it made one, Exists when every name drawn was
// taken, Failed as soon as it failed otherwise.
enum class Staging { Made, Exists, Failed };
Staging MakeStagedFile(const PathParts& destination, char16_t mark,
                       const std::function<Staging(const std::u16string& name)>& make);

// Several files written together: each is staged beside its place, then all
// are put in place. A failure before that leaves every place as it was.
struct FileToWrite {
    std::u16string_view path;
    std::string_view bytes;
};
struct WriteFailure {
    std::u16string_view path;  // the file that failed
    Outcome outcome;           // OutputNotCreated or WriteFailed
    Cause cause;
};
std::optional<WriteFailure> WriteTogether(FileSystem& files,
                                          const std::vector<FileToWrite>& outputs);

}  // namespace tarvik
