// Test doubles around the conversion job's seams.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "failure.h"
#include "file_io.h"

namespace tarvik::test {

struct ReportedFailure {
    Failure failure;
    std::u16string path;
    std::u16string reason;
    int openInputs;  // inputs still open when the report was made
};

// Wraps a real file system, counts open files and can fail the n-th read or
// write.
class WatchedFileSystem final : public FileSystem {
public:
    explicit WatchedFileSystem(FileSystem& inner) : inner_(inner) {}

    OpenResult<ByteReader> OpenInput(std::u16string_view path) override;
    OpenResult<ByteWriter> CreateOutput(std::u16string_view path, const FileId& input) override;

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

class RecordingReporter final : public FailureReporter {
public:
    explicit RecordingReporter(const WatchedFileSystem* files = nullptr) : files_(files) {}
    void ReportFailure(Failure failure, std::u16string_view path,
                       std::u16string_view reason) override {
        reports.push_back({failure, std::u16string(path), std::u16string(reason),
                           files_ ? files_->openInputs() : -1});
    }
    std::vector<ReportedFailure> reports;

private:
    const WatchedFileSystem* files_;
};

}  // namespace tarvik::test
