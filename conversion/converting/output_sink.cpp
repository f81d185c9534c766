/*
 * Encodes each text into the narrow code page and hands the bytes to the writer, either one write
 * per text or gathered up to 64 KiB. Mark counts written plus gathered bytes. TakeBackTo therefore
 * cuts only the buffer when the mark falls inside it, and otherwise asks the writer to cut the
 * file back.
 */
#include "output_sink.h"

#include "failure.h"

namespace tarvik {

OutputSink::OutputSink(ByteWriter& output, NarrowEncoder& encoder, WriteMode mode,
                       ConversionObserver* observer)
    : output_(output), encoder_(encoder), mode_(mode), observer_(observer) {
    // Reserves a quarter more than the flush size, leaving room for the text that pushes the
    // buffer past it.
    if (mode_ == WriteMode::Buffered) bytes_.reserve(kBufferSize + kBufferSize / 4);
}

void OutputSink::Write(std::u16string_view text) {
    if (text.empty()) return;
    if (mode_ == WriteMode::EachText) bytes_.clear();
    const std::size_t start = bytes_.size();
    encoder_.Append(text, bytes_);
    // Text the system could not convert fails the write there, as a write
    // the system refused does: nothing of it is lost without a word.
    if (std::optional<Cause> failure = encoder_.TakeFailure()) {
        // Drops the failed text's partial bytes. In Buffered mode what was gathered before it is
        // still written.
        bytes_.resize(start);
        if (mode_ == WriteMode::Buffered) KeepGathered();
        throw FileError(Outcome::WriteFailed, std::move(*failure));
    }
    // A text that encodes to no bytes is neither reported nor written.
    if (bytes_.size() == start) return;
    if (observer_) observer_->OnWrite(text, std::string_view(bytes_).substr(start));
    // Gathered bytes go out once they reach 64 KiB, so with 70 000 bytes gathered all of them are
    // written in one call.
    if (mode_ == WriteMode::EachText || bytes_.size() >= kBufferSize) {
        output_.Write(bytes_.data(), bytes_.size());
        written_ += bytes_.size();
        bytes_.clear();
    }
}

void OutputSink::TakeBackTo(std::uint64_t mark) {
    if (mark >= written_) {
        // The mark lies within the unwritten bytes: with written_ 65536 and mark 65600, the first
        // 64 gathered bytes stay.
        bytes_.resize(static_cast<std::size_t>(mark - written_));
    } else {
        bytes_.clear();
        // The mark lies in output already handed over, so the gathered bytes go and the writer
        // must cut its file back.
        if (!output_.TakeBack(mark)) {
            throw FileError(Outcome::WriteFailed, Cause::Of(Cause::Code::NoTakingBack));
        }
        written_ = mark;
    }
    if (observer_) observer_->OnTakeBack();
}

void OutputSink::Close() {
    if (!bytes_.empty()) output_.Write(bytes_.data(), bytes_.size());
    bytes_.clear();
    output_.Close();
}

void OutputSink::KeepGathered() noexcept {
    try {
        if (!bytes_.empty()) output_.Write(bytes_.data(), bytes_.size());
    } catch (const FileError&) {
    }
    bytes_.clear();
}

}  // namespace tarvik
