// The frame decoder of the programmer's protocol, fed noise and frames in
// arbitrary pieces, with the body lengths it takes chosen and frames begun
// given up on at arbitrary moments. Properties:
// - every frame it yields, encoded again, gives exactly the bytes it came
//   from in the stream (so its CRC holds), and its length is one it takes;
// - it passes over a byte or yields it in a frame, never both: once every
//   frame begun is given up on, the bytes passed over and the frames'
//   bytes make up the whole stream;
// - where no noise byte looks like a start and nothing is given up on, it
//   yields exactly the frames put in.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "frame.h"
#include "fuzz_support.h"

namespace tarvik::fuzz {
namespace {

using Bytes = std::vector<std::uint8_t>;
using board::Frame;

constexpr std::uint8_t kStart = 0x7E;

}  // namespace
}  // namespace tarvik::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarvik::fuzz;
    FuzzedDataProvider input(data, size);
    const bool clean = input.ConsumeBool();  // no start byte in the noise, nothing given up
    tarvik::board::BodyLengths lengths = tarvik::board::AnyBodyLength();
    if (input.ConsumeBool()) {
        for (std::size_t length = 0; length < lengths.size(); ++length) {
            if (!input.ConsumeBool()) lengths.reset(length);
        }
    }

    Bytes stream;
    std::vector<Frame> put;
    const std::size_t parts = input.ConsumeIntegralInRange<std::size_t>(0, 24);
    for (std::size_t part = 0; part < parts && input.remaining_bytes() > 0; ++part) {
        if (input.ConsumeBool()) {
            Bytes noise =
                input.ConsumeBytes<std::uint8_t>(input.ConsumeIntegralInRange<std::size_t>(0, 40));
            for (std::uint8_t& byte : noise) {
                if (clean && byte == kStart) byte = 0;
            }
            stream.insert(stream.end(), noise.begin(), noise.end());
            continue;
        }
        Frame frame;
        frame.type = input.ConsumeIntegral<std::uint8_t>();
        frame.sequence = input.ConsumeIntegral<std::uint8_t>();
        frame.payload =
            input.ConsumeBytes<std::uint8_t>(input.ConsumeIntegralInRange<std::size_t>(0, 248));
        const Bytes bytes = tarvik::board::EncodeFrame(frame.type, frame.sequence, frame.payload);
        // A frame of a length not taken is noise, its bytes may look like starts.
        if (clean && !lengths.test(bytes[1])) continue;
        stream.insert(stream.end(), bytes.begin(), bytes.end());
        put.push_back(frame);
    }

    tarvik::board::FrameDecoder decoder(lengths);
    std::vector<Frame> found;
    std::size_t frameBytes = 0;
    const auto take = [&] {
        while (std::optional<Frame> frame = decoder.Next()) {
            const Bytes bytes =
                tarvik::board::EncodeFrame(frame->type, frame->sequence, frame->payload);
            const std::size_t at = decoder.discarded() + frameBytes;
            Check(at + bytes.size() <= stream.size() &&
                      std::equal(bytes.begin(), bytes.end(),
                                 stream.begin() + static_cast<std::ptrdiff_t>(at)),
                  "a frame encoded again gives the bytes it came from");
            Check(lengths.test(bytes[1]), "a frame has a length the decoder takes");
            frameBytes += bytes.size();
            found.push_back(std::move(*frame));
        }
    };
    std::size_t at = 0;
    while (at < stream.size()) {
        const std::size_t piece =
            input.remaining_bytes() > 0
                ? input.ConsumeIntegralInRange<std::size_t>(1, stream.size() - at)
                : stream.size() - at;
        decoder.Feed(std::span(stream).subspan(at, piece));
        at += piece;
        take();
        if (!clean && decoder.Pending() && input.ConsumeBool()) {
            decoder.DropStart();
            take();
        }
    }
    while (decoder.Pending()) {
        decoder.DropStart();
        take();
    }
    Check(decoder.discarded() + frameBytes == stream.size(),
          "every byte is passed over or in a frame");
    if (clean) {
        Check(found.size() == put.size(), "every frame put in is found");
        for (std::size_t i = 0; i < found.size(); ++i) {
            Check(found[i].type == put[i].type && found[i].sequence == put[i].sequence &&
                      found[i].payload == put[i].payload,
                  "the frames found are those put in");
        }
    }
    return 0;
}
