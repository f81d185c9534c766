/*
 * Converts FV-1 signed fixed-point fields to decimal text and back using exact integer arithmetic.
 * RealText tries more and more decimal places, rounding the fraction up at each, and keeps the
 * first candidate that ReadReal maps back to the same bits. ReadReal accepts a decimal only when
 * rounding and truncation give the same value. ExactDecimal writes every binary place; it is the
 * fallback and the form for the largest positive value. RealsFit checks at compile time that no
 * real field is wider than this arithmetic allows.
 */
#include "real_text.h"

#include <array>
#include <charconv>
#include <cstddef>

namespace tarvik::listing {

namespace {

using instruction_set::Field;
using instruction_set::Kind;
using instruction_set::Ones;

// The reals of the FV-1 have at most 15 places after the binary point and 16
// bits; their exact values take as many decimal places.
constexpr unsigned kMostFractionBits = 15;
// With p places and f fraction bits, ReadReal's divisor becomes 10^p / 2^f once p exceeds f, at
// most 10^17 for p = 17, so it stays within 64 bits.
constexpr std::size_t kMostPlaces = 17;

constexpr bool RealsFit() {
    for (const instruction_set::Form& form : instruction_set::kForms) {
        for (std::size_t i = 0; i < form.count; ++i) {
            const Field& field = form.fields[i];
            if (field.kind == Kind::Real &&
                (field.fraction > kMostFractionBits || field.width > 16))
                return false;
        }
    }
    return true;
}
static_assert(RealsFit(),
              "the arithmetic below holds for reals of up to 16 bits, 15 after the point");

// Bits of a field of `width` as the two's-complement number they are.
std::int64_t SignedValue(std::uint32_t bits, unsigned width) {
    const Field field{Kind::Real, static_cast<std::uint8_t>(width), 0};
    return instruction_set::SignedValueOf(field, bits);
}

// Plain repeated multiplication with no overflow check; the callers here go no higher than 5^17
// and 10^15.
std::uint64_t Power(std::uint64_t base, std::size_t exponent) {
    std::uint64_t power = 1;
    while (exponent-- > 0) power *= base;
    return power;
}

}  // namespace

std::string Decimal(std::uint64_t value) {
    // 24 chars hold the at most 20 digits of any 64-bit value, so to_chars always has room.
    std::array<char, 24> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    return std::string(digits.data(), end);
}

std::optional<std::uint64_t> ReadDecimal(std::string_view text, std::size_t most) {
    // No sign or blank is accepted; with `most` at 17 or below, the value stays under 10^17 and
    // cannot overflow.
    if (text.empty() || text.size() > most) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

std::optional<std::uint32_t> ReadReal(std::string_view text, const Field& field) {
    const bool negative = text.starts_with('-');
    if (negative) text.remove_prefix(1);
    const std::size_t point = text.find('.');
    // Both sides of the point need digits: "1.", ".5" and "-.5" are refused.
    if (point == std::string_view::npos) return std::nullopt;
    const std::optional<std::uint64_t> whole = ReadDecimal(text.substr(0, point), 2);
    const std::string_view places = text.substr(point + 1);
    const std::optional<std::uint64_t> fraction = ReadDecimal(places, kMostPlaces);
    if (!whole || !fraction) return std::nullopt;
    // fraction / 10^n times 2^f is fraction × 2^(f-n) / 5^n: a whole part, and
    // a rest over `over`.
    std::uint64_t part = *fraction;
    // Example: "0.001" with 14 fraction bits: part 1 shifted left by 11 is 2048 and over is 125,
    // so magnitude is 16 and rest is 48.
    std::uint64_t over = Power(5, places.size());
    if (field.fraction >= places.size()) {
        part <<= field.fraction - places.size();
    } else {
        over <<= places.size() - field.fraction;
    }
    const std::uint64_t magnitude = (*whole << field.fraction) + part / over;
    const std::uint64_t rest = part % over;
    // The positive bound is one below the negative magnitude bound. A decimal above the positive
    // bound is out of range even where it would truncate to the bound.
    const std::uint64_t most = Ones(field.width - 1u) + (negative ? 1u : 0u);
    if (magnitude > most || (magnitude == most && rest != 0)) return std::nullopt;
    // Truncation keeps `magnitude`, and so does rounding below the midpoint:
    // far enough below it that the double an assembler reads cannot reach it.
    if (2 * rest >= over || over - 2 * rest <= over >> 20) return std::nullopt;
    // A negative magnitude wraps in 64 bits and is then masked to the width: −2.0 with 16 bits, 14
    // of them fraction, has magnitude 32768 and gives 0x8000.
    const std::uint64_t value = negative ? 0 - magnitude : magnitude;
    return static_cast<std::uint32_t>(value) & Ones(field.width);
}

std::string ExactDecimal(std::uint32_t bits, unsigned width, unsigned fraction) {
    const std::int64_t value = SignedValue(bits, width);
    const std::uint64_t magnitude = static_cast<std::uint64_t>(value < 0 ? -value : value);
    std::string text = value < 0 ? "-" : "";
    text += Decimal(magnitude >> fraction);
    text += '.';
    // Each step multiplies the remainder by ten and takes what crosses the binary point as the
    // next digit. A binary fraction always ends in decimal, and the do-while writes at least one
    // digit. Example: 8192 with 14 fraction bits gives 81920 >> 14 = 5 with nothing left, so
    // "0.5".
    std::uint64_t rest = magnitude & Ones(fraction);
    do {
        rest *= 10;
        text += static_cast<char>('0' + (rest >> fraction));
        rest &= Ones(fraction);
    } while (rest != 0);
    return text;
}

std::string RealText(std::uint32_t bits, const Field& field) {
    const std::int64_t value = SignedValue(bits, field.width);
    const std::uint64_t magnitude = static_cast<std::uint64_t>(value < 0 ? -value : value);
    // The largest positive value is written exactly, because any rounded-up decimal would lie
    // above it and ReadReal would refuse it.
    if (value > 0 && magnitude == Ones(field.width - 1u)) {
        return ExactDecimal(bits, field.width, field.fraction);
    }
    const std::string sign = value < 0 ? "-" : "";
    const std::uint64_t whole = magnitude >> field.fraction;
    const std::uint64_t rest = magnitude & Ones(field.fraction);
    for (std::size_t places = 1; places <= field.fraction; ++places) {
        // rest / 2^f to `places` places, rounded up: rest × 5^p / 2^(f-p).
        const unsigned shift = field.fraction - static_cast<unsigned>(places);
        // Rounding up keeps the decimal at or above the value, so truncation cannot fall below it.
        // Example, 16 with 14 fraction bits: 0.1 and 0.01 read back as 1638 and 163, but at three
        // places (2000 + 2047) >> 11 = 1 gives 0.001, which reads back as 16.
        const std::uint64_t up = (rest * Power(5, places) + Ones(shift)) >> shift;
        const std::uint64_t scale = Power(10, places);
        // `up` can equal `scale` when the fraction rounds up to a whole; adding it into total
        // carries that into the whole part.
        const std::uint64_t total = whole * scale + up;
        std::string digits = Decimal(total % scale);
        // Restores the leading zeros that Decimal leaves out: 1 at three places becomes 001.
        digits.insert(0, places - digits.size(), '0');
        const std::string text = sign + Decimal(total / scale) + "." + digits;
        if (ReadReal(text, field) == bits) return text;
    }
    return ExactDecimal(bits, field.width, field.fraction);  // what `places` = f reaches anyway
}

}  // namespace tarvik::listing
