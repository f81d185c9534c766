/*
 * Counts the files a wrapped file system opens and can make one numbered read or write throw.
 * OpenInput and CreateOutput pass each file they get from the inner file system to a Reader or
 * Writer. That wrapper adds itself to the owner's open count while it lives and numbers every read
 * or write in the owner before the inner file sees it. The wrappers hold a reference to the owner,
 * so the WatchedFileSystem must outlive every file it hands out.
 */
#include "recording.h"

namespace tarvik::test {

class WatchedFileSystem::Reader final : public ByteReader {
public:
    Reader(std::unique_ptr<ByteReader> inner, WatchedFileSystem& owner)
        : inner_(std::move(inner)), owner_(owner) {
        ++owner_.openInputs_;
    }
    ~Reader() override { --owner_.openInputs_; }
    std::size_t Read(char* buffer, std::size_t size) override {
        // The counter goes up before the check, so reads are numbered from 1 and the failing one
        // is counted too; a failingRead_ of 0 never matches.
        if (++owner_.reads_ == owner_.failingRead_) {
            throw FileError(Outcome::ReadFailed, {Cause::Code::System, 0, u"injected read error"});
        }
        return inner_->Read(buffer, size);
    }
    FileId Id() const override { return inner_->Id(); }

private:
    std::unique_ptr<ByteReader> inner_;
    WatchedFileSystem& owner_;
};

class WatchedFileSystem::Writer final : public ByteWriter {
public:
    Writer(std::unique_ptr<ByteWriter> inner, WatchedFileSystem& owner)
        : inner_(std::move(inner)), owner_(owner) {
        ++owner_.openOutputs_;
    }
    ~Writer() override { --owner_.openOutputs_; }
    void Write(const char* bytes, std::size_t size) override {
        if (++owner_.writes_ == owner_.failingWrite_) {
            throw FileError(Outcome::WriteFailed,
                            {Cause::Code::System, 0, u"injected write error"});
        }
        inner_->Write(bytes, size);
    }
    // Close and TakeBack pass straight through, neither counted nor ever failed.
    void Close() override { inner_->Close(); }
    bool TakeBack(std::uint64_t size) override { return inner_->TakeBack(size); }

private:
    std::unique_ptr<ByteWriter> inner_;
    WatchedFileSystem& owner_;
};

OpenResult<ByteReader> WatchedFileSystem::OpenInput(std::u16string_view path) {
    OpenResult<ByteReader> result = inner_.OpenInput(path);
    // An open that gave no file is returned as it is, so only opened files are counted.
    if (result.file) result.file = std::make_unique<Reader>(std::move(result.file), *this);
    return result;
}

OpenResult<ByteWriter> WatchedFileSystem::CreateOutput(std::u16string_view path) {
    OpenResult<ByteWriter> result = inner_.CreateOutput(path);
    if (result.file) result.file = std::make_unique<Writer>(std::move(result.file), *this);
    return result;
}

}  // namespace tarvik::test
