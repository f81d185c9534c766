// The sink the conversion job gives a converter: every text goes to the output
// file in the narrow code page.
#pragma once

#include <string>
#include <string_view>

#include "conversion_observer.h"
#include "file_io.h"
#include "line_converter.h"
#include "narrow_encoder.h"

namespace tarvik {

enum class WriteMode {
    EachText,  // every text reaches the file as its own write, in order
    Buffered,  // texts are gathered and written in large pieces: the same bytes
};

class OutputSink final : public TextSink {
public:
    OutputSink(ByteWriter& output, NarrowEncoder& encoder, WriteMode mode,
               ConversionObserver* observer);

    // Throws FileError when a write fails.
    void Write(std::u16string_view text) override;
    // Bytes written or gathered so far.
    std::uint64_t Mark() const override { return written_ + bytes_.size(); }
    // Cuts the output back; throws FileError where the output cannot be cut
    // (Cause::Code::NoTakingBack) or the system fails it.
    void TakeBackTo(std::uint64_t mark) override;
    // Writes what is gathered and closes the output; throws FileError when
    // either fails.
    void Close();
    // After a read error: writes what is gathered, so that the output holds
    // every text made before the error. A failure to do so is not reported
    // over the read error.
    void KeepGathered() noexcept;

private:
    static constexpr std::size_t kBufferSize = 64 * 1024;

    ByteWriter& output_;
    NarrowEncoder& encoder_;
    WriteMode mode_;
    ConversionObserver* observer_;
    std::string bytes_;          // the last text's bytes, or the gathered ones
    std::uint64_t written_ = 0;  // bytes handed to the output
};

}  // namespace tarvik
