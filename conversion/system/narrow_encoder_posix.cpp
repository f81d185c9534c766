/*
 * Converts UTF-16 text to a named character set through an iconv descriptor, and the locale's text
 * back to UTF-16. IconvEncoder opens its descriptor once and checks at construction whether the
 * set keeps ASCII unchanged. After that it either copies pure-ASCII text directly or hands the
 * text to Convert, which puts "?" for each character the set lacks. FromLocaleText opens a
 * descriptor for each call and turns every byte it cannot read into an escaped byte.
 */
#include <errno.h>
#include <iconv.h>
#include <langinfo.h>

#include <algorithm>
#include <stdexcept>

#include "narrow_encoder_posix.h"
#include "text.h"

namespace tarvik {

namespace {

class IconvEncoder final : public NarrowEncoder {
public:
    explicit IconvEncoder(const char* charset) : cd_(iconv_open(charset, "UTF-16LE")) {
        // A set iconv does not know falls back to ASCII; construction is abandoned only when that
        // fails too.
        if (cd_ == reinterpret_cast<iconv_t>(-1)) cd_ = iconv_open("ASCII", "UTF-16LE");
        if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open failed");
        // This must follow the opening, because the check converts through cd_.
        asciiIsIdentity_ = MapsAsciiToItself();
    }
    ~IconvEncoder() override { iconv_close(cd_); }
    IconvEncoder(const IconvEncoder&) = delete;
    IconvEncoder& operator=(const IconvEncoder&) = delete;

    void Append(std::u16string_view text, std::string& out) override {
        // A text with any non-ASCII unit falls through to iconv, with out left as it was.
        if (asciiIsIdentity_ && AppendAscii(text, out)) return;
        Convert(text, out);
    }

private:
    // Appends text that is all ASCII; false, with out as it was, otherwise.
    static bool AppendAscii(std::u16string_view text, std::string& out) {
        const std::size_t start = out.size();
        out.resize(start + text.size());
        const char16_t* const source = text.data();
        char* const target = out.data() + start;
        // Every unit is ORed in, so one test after the loop covers all of them: for "a" and "é"
        // the result is 0x61 | 0xE9 = 0xE9, which is not below 0x80, so out is cut back.
        char16_t all = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            all |= source[i];
            target[i] = static_cast<char>(source[i]);
        }
        if (all < 0x80) return true;
        out.resize(start);
        return false;
    }

    // Most character sets keep ASCII as it is; those that do not (a few East
    // Asian ones give 0x5C a yen sign) go through iconv for every text.
    bool MapsAsciiToItself() {
        std::u16string ascii;
        // This builds units 1 to 0x7F; the result must be 127 bytes, each equal to its unit.
        for (char16_t c = 1; c < 0x80; ++c) ascii += c;
        std::string converted;
        Convert(ascii, converted);
        return converted.size() == ascii.size() &&
               std::equal(ascii.begin(), ascii.end(), converted.begin(),
                          [](char16_t a, char b) { return a == static_cast<unsigned char>(b); });
    }

    void Convert(std::u16string_view text, std::string& out) {
        // Resets the shift state, so that a text does not start in the state the previous one
        // left.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        auto* in = reinterpret_cast<char*>(const_cast<char16_t*>(text.data()));
        std::size_t inLeft = text.size() * sizeof(char16_t);
        char buffer[1024];
        while (inLeft > 0) {
            char* outPtr = buffer;
            std::size_t outLeft = sizeof buffer;
            const std::size_t result = iconv(cd_, &in, &inLeft, &outPtr, &outLeft);
            // errno is saved before append, which may change it, and output already made is kept
            // whatever the result. E2BIG only means the buffer filled, so the loop goes on with a
            // fresh one.
            const int error = errno;
            out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
            if (result != static_cast<std::size_t>(-1) || error == E2BIG) continue;
            // An unmappable or malformed character: write "?" in its place.
            std::size_t skip = 2;
            const auto unit = static_cast<char16_t>(static_cast<unsigned char>(in[0]) |
                                                    (static_cast<unsigned char>(in[1]) << 8));
            // A surrogate pair is one character and takes one "?": U+1F600, units D83D DE00, skips
            // 4 bytes, while a lone or unmatched surrogate skips 2.
            if (IsHighSurrogate(unit) && inLeft >= 4) {
                const auto low = static_cast<char16_t>(static_cast<unsigned char>(in[2]) |
                                                       (static_cast<unsigned char>(in[3]) << 8));
                if (IsLowSurrogate(low)) skip = 4;
            }
            if (inLeft < skip) skip = inLeft;
            in += skip;
            inLeft -= skip;
            out += '?';
        }
        // Close any shift state the character set may keep.
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        iconv(cd_, nullptr, nullptr, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
    }

    iconv_t cd_;
    bool asciiIsIdentity_ = false;
};

}  // namespace

std::unique_ptr<NarrowEncoder> MakeCharsetEncoder(const char* charset) {
    return std::make_unique<IconvEncoder>(charset);
}

std::u16string FromLocaleText(std::string_view bytes) {
    const iconv_t cd = iconv_open("UTF-16LE", nl_langinfo(CODESET));
    // Without a descriptor for the locale's set, the bytes are read as UTF-8.
    if (cd == reinterpret_cast<iconv_t>(-1)) return FromUtf8Name(bytes);
    std::u16string out;
    auto* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char buffer[256];
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        const int error = errno;
        // The output is UTF-16LE, read two bytes at a time into units.
        for (char* p = buffer; p + 1 < outPtr; p += 2) {
            out += static_cast<char16_t>(static_cast<unsigned char>(p[0]) |
                                         static_cast<unsigned char>(p[1]) << 8);
        }
        if (result != static_cast<std::size_t>(-1) || error == E2BIG) continue;
        // A byte iconv cannot read is escaped on its own, and the conversion resumes after it.
        out += EscapedByte(static_cast<unsigned char>(*in));  // no character of the set
        ++in;
        --inLeft;
    }
    iconv_close(cd);
    return out;
}

std::unique_ptr<NarrowEncoder> MakeNativeNarrowEncoder() {
    return MakeCharsetEncoder(nl_langinfo(CODESET));
}

}  // namespace tarvik
