/*
 * Converts an operand's evaluated Value into the bits of one instruction field, following the
 * field's kind and the rule set. FieldBits is the entry point: it skips values whose mistake was
 * already reported, then builds a Converter for that single operand, and Converter::Bits
 * dispatches to a reader for the kind of field. Fixed handles coefficients, masks and CHO
 * addresses, while Address, RampRate and RampAmplitude handle their own ranges, Raw checks plain
 * bits and Counted checks small whole numbers. Warn records a diagnostic and lets conversion go
 * on, for example after clamping or wrapping. Fail reports the error and throws Mistake, and
 * FieldBits catches it and returns 0.
 */
#include "operands.h"

#include <cmath>

namespace tarvik::assembling {

namespace is = listing::instruction_set;

namespace {

using Code = DiagnosticCode;
using is::Kind;

// S.15's largest value: a delay address or ramp rate up to here is a
// fraction of the whole.
constexpr double kMostFraction = 32767.0 / 32768.0;

// Under NearestEven, ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4; otherwise the
// value is truncated toward zero, so -2.7 gives -2.
double Whole(double value, Rounding rounding) {
    return rounding == Rounding::NearestEven ? RoundHalfEven(value) : std::trunc(value);
}

// Holds references to the field, rules and place of one operand and lives only for a single
// FieldBits call, so it never outlives them.
class Converter {
public:
    Converter(const is::Field& field, const Rules& rules, const OperandPlace& place)
        : field_(field), rules_(rules), place_(place) {}

    // Each case returns bits that are already inside the field's width; kinds that only break out
    // of the switch fall through to a plain whole-number range check at the end.
    std::uint32_t Bits(const Value& value) {
        switch (field_.kind) {
            case Kind::Real:
                return Fixed(value, rules_.decimalIntegerIsReal, true);
            case Kind::Mask:
                return Fixed(value, false, false);
            case Kind::ChoAddress: {
                const std::uint32_t bits = Fixed(value, false, false, true);
                CheckBlock(value, bits);
                return bits;
            }
            case Kind::Address:
                return Address(value);
            case Kind::Signed:
                return RampRate(value);
            case Kind::RampAmplitude:
                return RampAmplitude(value);
            case Kind::Word:
                // A word takes only integers, range-checked as raw bits and never scaled.
                if (value.real) Fail(Code::WordNotInteger, {Real{value.number}});
                return Raw(value.integer);
            case Kind::SinLfo:
            case Kind::RampLfo:
                // Any of 0 to 3 is accepted but only the low bit is kept, so 2 encodes as 0 and 3
                // as 1.
                return Counted(value, 0, 3) & 1;
            case Kind::AnyLfo: {
                // SpinASM's COS0 and COS1 are 8 and 9.
                const std::int64_t lfo = WholeOf(value);
                // WholeOf runs first, so a real with a fraction fails as NotWhole before either
                // the COS check or the 0 to 3 range is applied.
                if (rules_.cosLfos && (lfo == 8 || lfo == 9))
                    return static_cast<std::uint32_t>(lfo);
                return Counted(value, 0, 3);
            }
            case Kind::Register:
            case Kind::Unsigned:
            case Kind::Conditions:
            case Kind::Skip:
            case Kind::ChoFlags:
                break;
        }
        // The upper bound is is::Ones of the field's width, checked inclusively.
        return Counted(value, 0, is::Ones(field_.width));
    }

private:
    [[noreturn]] void Fail(Code code, std::vector<DiagnosticValue> values = {}) {
        place_.report.Fail(code, place_.line, place_.column, std::move(values));
    }
    void Warn(Code code, std::vector<DiagnosticValue> values) {
        place_.report.Add(Severity::Warning, code, place_.line, place_.column, std::move(values));
    }

    // The value as a whole number: an integer, or a real without fraction.
    std::int64_t WholeOf(const Value& value) {
        // The 2^62 bound keeps the cast to int64 in range. For example 3.0 gives 3, while 3.5,
        // infinity or NaN fail. Fail never returns, so the function needs no return after it.
        if (!value.real) return value.integer;
        if (std::isfinite(value.number) && value.number == std::trunc(value.number) &&
            std::fabs(value.number) < 0x1p62) {
            return static_cast<std::int64_t>(value.number);
        }
        Fail(Code::NotWhole, {Real{value.number}, FormatOf(field_)});
    }

    std::uint32_t Counted(const Value& value, std::int64_t low, std::int64_t high) {
        const std::int64_t whole = WholeOf(value);
        if (whole < low || whole > high)
            Fail(Code::OutOfRange, {whole, FormatOf(field_), low, high});
        return static_cast<std::uint32_t>(whole);
    }

    // Raw bits must lie in [0, top]; a negative integer is refused here rather than being turned
    // into two's complement.
    std::uint32_t Raw(std::int64_t integer) {
        const std::uint32_t top = is::Ones(field_.width);
        if (integer < 0 || integer > static_cast<std::int64_t>(top)) {
            // The number of hex digits covers the width, so a width of 24 shows 6 digits and a
            // width of 11 shows 3.
            const auto digits = static_cast<std::uint8_t>((field_.width + 3) / 4);
            // Masks and words as they are written, in hexadecimal.
            const bool hex =
                (field_.kind == Kind::Mask || field_.kind == Kind::Word) && integer > 0;
            const DiagnosticValue shown =
                hex ? DiagnosticValue{HexInteger{static_cast<std::uint64_t>(integer), digits}}
                    : DiagnosticValue{integer};
            Fail(Code::RawOutOfRange, {shown, FormatOf(field_), HexInteger{top, digits}});
        }
        return static_cast<std::uint32_t>(integer);
    }

    // A signed fixed-point field: a real scaled by 2^fraction, or an integer
    // as raw bits; `decimalIsReal` reads a decimal integer as a real, and
    // `warnRaw` warns of one read as raw bits. CHO RDA's address takes its
    // reals as S.15.
    std::uint32_t Fixed(const Value& value, bool decimalIsReal, bool warnRaw,
                        bool choAddress = false) {
        const unsigned fraction = choAddress ? 15 : field_.fraction;
        // Integers take the raw-bits path unless decimalIsReal is set and the literal was decimal.
        // In that case 1 is read as 1.0, while a hex 0x1 stays raw.
        if (!value.real && !(decimalIsReal && !value.raw)) {
            // The warning carries 2^fraction, the raw value that 1.0 would have been. For 14
            // fraction bits, an integer 1 gives bits 1 and the hint 16384.
            if (warnRaw && !value.raw && value.integer > 0) {
                Warn(Code::RawInteger, {value.integer, std::int64_t{1} << fraction});
            }
            return Raw(value.integer);
        }
        double real = value.AsDouble();
        if (!std::isfinite(real)) Fail(Code::NotFinite);
        const double scale = std::ldexp(1.0, static_cast<int>(fraction));
        const unsigned width = field_.width;
        const double half = std::ldexp(1.0, static_cast<int>(width) - 1);
        // The bounds follow from width and fraction. With width 16 and fraction 14, half is 32768
        // and scale is 16384, so reals from -2 up to 32767/16384 fit.
        const double lowest = -half / scale, highest = (half - 1) / scale;
        const Format format = choAddress ? Format{Kind::Real, 16, 15} : FormatOf(field_);
        if (real < lowest || real > highest) {
            if (!rules_.clampReals) {
                Fail(Code::RealOutOfRange, {Real{real}, format, Real{lowest}, Real{highest}});
            }
            // Both bounds are exact multiples of 1/scale, so a clamped value scales back to a
            // whole number that stays inside the field.
            const double clamped = real < lowest ? lowest : highest;
            Warn(Code::Clamped, {Real{real}, format, Real{clamped}});
            real = clamped;
        }
        const double bits = Whole(real * scale, rules_.fixedPoint);
        // Masking to the field's width turns a negative value into its two's-complement bits; for
        // example, -1.0 at fraction 14 becomes -16384, whose low 16 bits are 0xC000.
        return static_cast<std::uint32_t>(static_cast<std::int64_t>(bits)) & is::Ones(field_.width);
    }

    // A delay address: whole, or in [-1, 1) a fraction of the memory.
    std::uint32_t Address(const Value& value) {
        const double x = value.AsDouble();
        if (!std::isfinite(x)) Fail(Code::NotFinite);
        std::int64_t address = 0;
        // Values in [-1, kMostFraction] are taken as fractions of 32768 words: 0.5 gives 16384 and
        // 0 gives 0. An integer 1 lies above that range, so it is taken as address 1.
        if (x < -1 || x > kMostFraction) {
            const double whole = value.real ? Whole(x, rules_.fixedPoint) : 0;
            // The 2^53 bound is checked on the rounded real before the cast to int64.
            if (value.real && std::fabs(whole) >= 0x1p53) Fail(Code::AddressOutOfRange, {Real{x}});
            address = value.real ? static_cast<std::int64_t>(whole) : value.integer;
            if (address < -32768 || address > 32767) {
                // Outside the signed 16-bit range, a value is refused unless wrapAddresses is set;
                // in that case the warning shows the masked bits that will actually be used.
                if (!rules_.wrapAddresses) Fail(Code::AddressOutOfRange, {address});
                Warn(Code::AddressWrapped, {address, address & is::Ones(field_.width)});
            }
        } else {
            address = static_cast<std::int64_t>(Whole(x * 32768, rules_.fixedPoint));
        }
        const std::uint32_t bits = static_cast<std::uint32_t>(address) & is::Ones(field_.width);
        // The block check sees the masked, unsigned bits, so a negative address is compared as its
        // wrapped value.
        CheckBlock(value, bits);
        return bits;
    }

    // Where an address counts from a MEM block, whether it stays in it.
    void CheckBlock(const Value& value, std::uint32_t address) {
        // The check runs only when the value counts from a valid MEM block index.
        if (value.block < 0 || static_cast<std::size_t>(value.block) >= place_.blocks.size())
            return;
        const Block& block = place_.blocks[static_cast<std::size_t>(value.block)];
        const std::int64_t last = block.start + block.length;
        // Both ends are accepted, so a block starting at 100 with length 50 allows 100 through 150
        // and warns at 151.
        if (address < block.start || address > last) {
            Warn(Code::OutsideBlock, {std::int64_t{address}, block.name, block.start, last});
        }
    }

    // WLDR's rate: whole, or in [-0.5, 1) a fraction scaled by 2^15.
    std::uint32_t RampRate(const Value& value) {
        const double x = value.AsDouble();
        if (!std::isfinite(x)) Fail(Code::NotFinite);
        std::int64_t rate = 0;
        // Values in [-0.5, kMostFraction] scale by 32768, so 0.25 gives 8192. Anything outside
        // that range must be a whole number in the signed 16-bit range, and it is never wrapped.
        if (x < -0.5 || x > kMostFraction) {
            const double whole = value.real ? Whole(x, rules_.fixedPoint) : 0;
            if (value.real && std::fabs(whole) >= 0x1p53) {
                // A huge rounded real is reported as plus or minus 2^53 instead of a cast that
                // would overflow.
                Fail(Code::OutOfRange,
                     {static_cast<std::int64_t>(std::copysign(0x1p53, whole)), FormatOf(field_),
                      std::int64_t{-32768}, std::int64_t{32767}});
            }
            rate = value.real ? static_cast<std::int64_t>(whole) : value.integer;
            if (rate < -32768 || rate > 32767) {
                Fail(Code::OutOfRange,
                     {rate, FormatOf(field_), std::int64_t{-32768}, std::int64_t{32767}});
            }
        } else {
            rate = static_cast<std::int64_t>(Whole(x * 32768, rules_.fixedPoint));
        }
        return static_cast<std::uint32_t>(rate) & is::Ones(field_.width);
    }

    // WLDR's amplitude: 4096, 2048, 1024 or 512, or the field's 0 to 3.
    std::uint32_t RampAmplitude(const Value& value) {
        // A real with a fraction becomes -1, which matches no entry, so it falls through to the
        // failure. A whole real that is too large fails inside WholeOf.
        const std::int64_t amplitude =
            value.real && value.number != std::trunc(value.number) ? -1 : WholeOf(value);
        for (std::uint32_t bits = 0; bits < is::kRampAmplitudes.size(); ++bits) {
            // Bits value i accepts either table entry i or i itself, written directly.
            if (amplitude == is::kRampAmplitudes[bits] || amplitude == bits) return bits;
        }
        // The diagnostic shows a real as written and an integer as its whole value.
        if (value.real) Fail(Code::Amplitude, {Real{value.number}});
        Fail(Code::Amplitude, {amplitude});
    }

    const is::Field& field_;
    const Rules& rules_;
    const OperandPlace& place_;
};

}  // namespace

// Copies kind, width and fraction so that diagnostics can describe the field.
Format FormatOf(const is::Field& field) {
    return {field.kind, field.width, field.fraction};
}

std::uint32_t FieldBits(const is::Field& field, const Value& value, const Rules& rules,
                        const OperandPlace& place) {
    // A failed value gives 0 with no new diagnostic, because its error was reported where the
    // definition failed.
    if (value.failed) return 0;
    try {
        // A Mistake means the error is already in the report. Returning 0 lets the caller go on to
        // the statement's other operands.
        return Converter(field, rules, place).Bits(value);
    } catch (const Mistake&) {
        // Reported; the statement's other operands are read on.
        return 0;
    }
}

}  // namespace tarvik::assembling
