// The input decoder of both modes, fed arbitrary bytes in arbitrary read and
// chunk sizes. Properties:
// - the lines do not depend on how the bytes arrive;
// - they equal a plain decoding of all bytes at once, cut at Ctrl-Z, with
//   CR LF read as LF and split at LF, and in HEX mode every line cut to the
//   longest the reader keeps;
// - the same text with CR LF line ends gives the same lines.
#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz_support.h"

namespace tarvik::fuzz {
namespace {

struct Layout {
    InputEncoding encoding;
    std::size_t mark;  // bytes of the byte-order mark
    bool refused;      // a big-endian mark in header mode
};

Layout LayoutOf(std::string_view bytes, ConversionMode mode) {
    if (mode == ConversionMode::Hex) return {InputEncoding::Bytes, 0, false};
    if (bytes.starts_with("\xFE\xFF")) return {InputEncoding::Utf16Le, 0, true};
    if (bytes.starts_with("\xFF\xFE")) return {InputEncoding::Utf16Le, 2, false};
    if (bytes.starts_with("\xEF\xBB\xBF")) return {InputEncoding::Utf8, 3, false};
    return {InputEncoding::Utf16Le, 0, false};
}

// All bytes decoded at once and split by the rules of the reader.
Reading PlainReading(std::string_view bytes, ConversionMode mode) {
    const Layout layout = LayoutOf(bytes, mode);
    Reading reading;
    if (layout.refused) return reading;
    reading.started = true;
    std::u16string text;
    const std::string_view body = bytes.substr(layout.mark);
    TextDecoder(layout.encoding).Decode(body.data(), body.size(), true, text);
    text = text.substr(0, text.find(u'\x1A'));
    std::u16string joined;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
        joined += text[i];
    }
    std::size_t start = 0;
    while (start < joined.size()) {
        std::size_t end = joined.find(u'\n', start);
        if (end == std::u16string::npos) end = joined.size();
        std::size_t length = end - start;
        if (mode == ConversionMode::Hex) length = std::min(length, LineReader::kMaxHexLineLength);
        reading.lines.push_back(joined.substr(start, length));
        start = end + 1;
    }
    return reading;
}

// Puts a CR before every LF that has none, counting characters of the
// input's encoding.
std::string WithCrLf(std::string_view bytes, ConversionMode mode) {
    const Layout layout = LayoutOf(bytes, mode);
    std::string out(bytes.substr(0, layout.mark));
    const std::string_view body = bytes.substr(layout.mark);
    if (layout.encoding == InputEncoding::Utf16Le) {
        std::size_t i = 0;
        for (; i + 1 < body.size(); i += 2) {
            if (body[i] == '\n' && body[i + 1] == 0 &&
                !out.ends_with(std::string_view("\r\0", 2))) {
                out.append("\r\0", 2);
            }
            out.append(body.substr(i, 2));
        }
        out.append(body.substr(i));  // an odd last byte
    } else {
        for (const char c : body) {
            if (c == '\n' && !out.ends_with('\r')) out += '\r';
            out += c;
        }
    }
    return out;
}

}  // namespace
}  // namespace tarvik::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarvik;
    using namespace tarvik::fuzz;
    FuzzedDataProvider provider(data, size);
    const ConversionMode mode =
        provider.ConsumeBool() ? ConversionMode::Hex : ConversionMode::Header;
    const std::size_t chunk = provider.ConsumeIntegralInRange<std::size_t>(1, 64);
    std::vector<std::size_t> steps(provider.ConsumeIntegralInRange<std::size_t>(0, 4));
    for (std::size_t& step : steps) step = provider.ConsumeIntegralInRange<std::size_t>(1, 64);
    const std::string bytes = provider.ConsumeRemainingBytesAsString();

    const Reading whole = ReadLines(bytes, mode);
    for (const std::u16string& line : whole.lines) {
        Check(line.find(u'\n') == std::u16string::npos, "no line holds an LF");
    }
    Check(ReadLines(std::make_unique<MemoryReader>(bytes, steps), mode, chunk) == whole,
          "read and chunk sizes change nothing");
    Check(PlainReading(bytes, mode) == whole, "lines equal the plain decoding");
    Check(ReadLines(WithCrLf(bytes, mode), mode) == whole, "CR LF reads as LF");
    return 0;
}
