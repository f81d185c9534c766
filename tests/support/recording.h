// Test doubles around the conversion job's seams.
#pragma once

#include <memory>
#include <string>

#include "failure.h"
#include "file_io.h"

namespace tarvik::test {

// Wraps a real file system, counts open files and can fail the n-th read or
// write.
class WatchedFileSystem final : public FileSystem {
public:
    explicit WatchedFileSystem(FileSystem& inner) : inner_(inner) {}

    OpenResult<ByteReader> OpenInput(std::u16string_view path) override;
    OpenResult<ByteWriter> CreateOutput(std::u16string_view path) override;
    FileId Identify(std::u16string_view path) override { return inner_.Identify(path); }
    FileKind KindOf(std::u16string_view path) override { return inner_.KindOf(path); }
    OpenResult<StagedFile> Stage(std::u16string_view path) override { return inner_.Stage(path); }

    int openInputs() const { return openInputs_; }
    int openOutputs() const { return openOutputs_; }
    // Makes the write with this number (counted from 1 over the object's life)
    // fail; 0 fails none.
    void FailWrite(int number) { failingWrite_ = number; }
    // The same for reads; the failing read throws FileError with the reason
    // "injected read error".
    void FailRead(int number) { failingRead_ = number; }
    // Reads and writes so far, failed ones included.
    int reads() const { return reads_; }
    int writes() const { return writes_; }

private:
    class Reader;
    class Writer;

    FileSystem& inner_;
    int openInputs_ = 0;
    int openOutputs_ = 0;
    int reads_ = 0;
    int writes_ = 0;
    int failingRead_ = 0;
    int failingWrite_ = 0;
};

}  // namespace tarvik::test
