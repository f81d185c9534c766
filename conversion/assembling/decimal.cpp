#include "decimal.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace tarvik::assembling {

namespace {

// A natural number in 32-bit limbs, least significant first: just what
// reading and writing doubles exactly takes.
class Natural {
public:
    explicit Natural(std::uint64_t value = 0) {
        while (value != 0) {
            limbs_.push_back(static_cast<std::uint32_t>(value));
            value >>= 32;
        }
    }

    bool zero() const { return limbs_.empty(); }
    std::size_t bits() const {
        if (limbs_.empty()) return 0;
        return 32 * (limbs_.size() - 1) + (32 - static_cast<std::size_t>(std::countl_zero(limbs_.back())));
    }
    bool bit(std::size_t at) const {
        return at / 32 < limbs_.size() && (limbs_[at / 32] >> (at % 32) & 1) != 0;
    }
    // The bits from `from` on, as many as fit 64.
    std::uint64_t BitsFrom(std::size_t from) const {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < 64; ++i) value |= std::uint64_t{bit(from + i)} << i;
        return value;
    }
    // Whether any bit below `below` is set.
    bool AnyBelow(std::size_t below) const {
        for (std::size_t i = 0; i < below / 32 && i < limbs_.size(); ++i) {
            if (limbs_[i] != 0) return true;
        }
        for (std::size_t i = below / 32 * 32; i < below; ++i) {
            if (bit(i)) return true;
        }
        return false;
    }

    void MultiplyAdd(std::uint32_t factor, std::uint32_t addend) {
        std::uint64_t carry = addend;
        for (std::uint32_t& limb : limbs_) {
            const std::uint64_t product = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    }
    void ShiftLeft(std::size_t count) {
        if (zero()) return;
        limbs_.insert(limbs_.begin(), count / 32, 0);
        const unsigned rest = count % 32;
        if (rest == 0) return;
        std::uint32_t carry = 0;
        for (std::uint32_t& limb : limbs_) {
            const std::uint32_t next = limb >> (32 - rest);
            limb = limb << rest | carry;
            carry = next;
        }
        if (carry != 0) limbs_.push_back(carry);
    }
    // Divides by a small divisor; the remainder.
    std::uint32_t Divide(std::uint32_t divisor) {
        std::uint64_t rest = 0;
        for (std::size_t i = limbs_.size(); i-- > 0;) {
            const std::uint64_t part = rest << 32 | limbs_[i];
            limbs_[i] = static_cast<std::uint32_t>(part / divisor);
            rest = part % divisor;
        }
        Trim();
        return static_cast<std::uint32_t>(rest);
    }
    int Compare(const Natural& other) const {
        if (limbs_.size() != other.limbs_.size()) return limbs_.size() < other.limbs_.size() ? -1 : 1;
        for (std::size_t i = limbs_.size(); i-- > 0;) {
            if (limbs_[i] != other.limbs_[i]) return limbs_[i] < other.limbs_[i] ? -1 : 1;
        }
        return 0;
    }
    void Subtract(const Natural& other) {  // other <= this
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < limbs_.size(); ++i) {
            std::int64_t part = std::int64_t{limbs_[i]} - borrow -
                                (i < other.limbs_.size() ? std::int64_t{other.limbs_[i]} : 0);
            borrow = part < 0 ? 1 : 0;
            limbs_[i] = static_cast<std::uint32_t>(part + (borrow << 32));
        }
        Trim();
    }

private:
    void Trim() {
        while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
    }
    std::vector<std::uint32_t> limbs_;
};

// The quotient of a / b (b > 0) to `precision` bits: its highest `precision`
// bits, the power of two of the lowest of them, and whether anything is left.
struct Quotient {
    std::uint64_t bits;
    int exponent;
    bool inexact;
};

Quotient Divide(Natural a, const Natural& b, std::size_t precision) {
    // Scaled so that a / b has precision + 1 bits before the point.
    const auto shift = static_cast<std::ptrdiff_t>(precision + 1 + b.bits()) -
                       static_cast<std::ptrdiff_t>(a.bits());
    Natural divisor = b;
    if (shift > 0) a.ShiftLeft(static_cast<std::size_t>(shift));
    if (shift < 0) divisor.ShiftLeft(static_cast<std::size_t>(-shift));
    std::uint64_t quotient = 0;
    for (std::size_t i = precision + 2; i-- > 0;) {
        Natural part = divisor;
        part.ShiftLeft(i);
        quotient <<= 1;
        if (a.Compare(part) >= 0) {
            a.Subtract(part);
            quotient |= 1;
        }
    }
    // quotient holds precision + 1 or precision + 2 bits.
    int exponent = static_cast<int>(-shift);
    bool inexact = !a.zero();
    while (quotient >> precision != 0) {
        inexact = inexact || (quotient & 1) != 0;
        quotient >>= 1;
        ++exponent;
    }
    return {quotient, exponent, inexact};
}

// digits × 10^exponent, correctly rounded, ties to even.
double ToDouble(const std::string& digits, int exponent) {
    Natural numerator;
    for (const char c : digits) numerator.MultiplyAdd(10, static_cast<std::uint32_t>(c - '0'));
    if (numerator.zero()) return 0.0;
    Natural denominator(1);
    for (int i = 0; i < exponent; ++i) numerator.MultiplyAdd(10, 0);
    for (int i = 0; i < -exponent; ++i) denominator.MultiplyAdd(10, 0);
    // 55 bits: the 53 of a double, one to round by, and one more.
    Quotient q = Divide(numerator, denominator, 55);
    int top = q.exponent + 54;  // the power of two of the highest bit
    if (top > 1023) return HUGE_VAL;
    // A subnormal keeps fewer bits.
    const int lowest = std::max(top - 52, -1074);
    const int drop = lowest - q.exponent;  // bits below the double's last
    if (drop > 55) return 0.0;             // below half the least subnormal
    std::uint64_t mantissa = q.bits >> drop;
    const std::uint64_t rest = drop == 0 ? 0 : q.bits & ((std::uint64_t{1} << drop) - 1);
    const std::uint64_t half = std::uint64_t{1} << (drop - 1);
    if (rest > half || (rest == half && (q.inexact || (mantissa & 1) != 0))) ++mantissa;
    return std::ldexp(static_cast<double>(mantissa), lowest);
}

// The exact decimal digits of a finite positive double, and the power of ten
// of the last of them.
std::string ExactDigits(double value, int& exponent) {
    int binary = 0;
    const double fraction = std::frexp(value, &binary);  // value = fraction × 2^binary
    Natural number(static_cast<std::uint64_t>(std::ldexp(fraction, 53)));
    binary -= 53;
    exponent = 0;
    if (binary >= 0) {
        number.ShiftLeft(static_cast<std::size_t>(binary));
    } else {
        // m / 2^k = m × 5^k / 10^k.
        for (int i = 0; i < -binary; ++i) number.MultiplyAdd(5, 0);
        exponent = binary;
    }
    // Nine digits at a time, the last first.
    std::string digits;
    while (!number.zero()) {
        std::uint32_t part = number.Divide(1000000000);
        for (int i = 0; i < 9; ++i, part /= 10) digits += static_cast<char>('0' + part % 10);
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::reverse(digits.begin(), digits.end());
    return digits;
}

// The digits rounded to `count`, ties to even: the rounded digits, with the
// power of ten of their last adjusted.
std::string Rounded(const std::string& digits, std::size_t count, int& exponent) {
    if (digits.size() <= count) return digits;
    std::string kept = digits.substr(0, count);
    exponent += static_cast<int>(digits.size() - count);
    const char next = digits[count];
    const bool beyond = digits.find_first_not_of('0', count + 1) != std::string::npos;
    const bool up = next > '5' || (next == '5' && (beyond || (kept.back() - '0') % 2 != 0));
    if (!up) return kept;
    std::size_t at = kept.size();
    while (at > 0 && kept[at - 1] == '9') kept[--at] = '0';
    if (at == 0) {
        kept.insert(kept.begin(), '1');
        kept.pop_back();
        ++exponent;
    } else {
        ++kept[at - 1];
    }
    return kept;
}

// One step of the digits in their last place: +1 or -1.
std::string Stepped(std::string digits, int step, int& exponent) {
    std::size_t at = digits.size();
    if (step > 0) {
        while (at > 0 && digits[at - 1] == '9') digits[--at] = '0';
        if (at == 0) {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++exponent;
        } else {
            ++digits[at - 1];
        }
    } else {
        while (at > 0 && digits[at - 1] == '0') digits[--at] = '9';
        if (at > 0) --digits[at - 1];
        if (digits[0] == '0' && digits.size() > 1) {
            digits.erase(0, 1);
            digits += '9';
            --exponent;
        }
    }
    return digits;
}

// digits × 10^exponent as the shorter of fixed and scientific notation,
// fixed where both are as long; a whole number in fixed notation is written
// exactly, as `exact` × 10^exactExponent gives it.
std::string Shown(const std::string& digits, int exponent, std::string exact, int exactExponent) {
    const int point = static_cast<int>(digits.size()) + exponent;  // digits before the point
    std::string fixed;
    if (exponent >= 0) {
        while (exactExponent < 0 && exact.size() > 1 && exact.back() == '0') {
            exact.pop_back();
            ++exactExponent;
        }
        fixed = exact + std::string(static_cast<std::size_t>(std::max(exactExponent, 0)), '0');
    } else if (point > 0) {
        fixed.assign(digits, 0, static_cast<std::size_t>(point));
        fixed.push_back('.');
        fixed.append(digits, static_cast<std::size_t>(point));
    } else {
        fixed.assign("0.");
        fixed.append(static_cast<std::size_t>(-point), '0');
        fixed.append(digits);
    }
    std::string scientific(1, digits[0]);
    if (digits.size() > 1) {
        scientific.push_back('.');
        scientific.append(digits, 1);
    }
    const int power = point - 1;
    const std::string magnitude = std::to_string(power < 0 ? -power : power);
    scientific.append(power < 0 ? "e-" : "e+");
    if (magnitude.size() < 2) scientific.push_back('0');
    scientific.append(magnitude);
    return scientific.size() < fixed.size() ? scientific : fixed;
}

}  // namespace

std::optional<double> ReadDouble(std::string_view text) {
    // Digits, a point, digits, then an exponent.
    std::string digits;
    long long exponent = 0;
    bool any = false, point = false, sticky = false;
    std::size_t at = 0;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') break;
        any = true;
        if (digits.empty() && c == '0') {
            if (point) --exponent;
            continue;
        }
        // 800 significant digits decide any double; the rest only whether
        // something is left.
        if (digits.size() < 800) {
            digits += c;
            if (point) --exponent;
        } else {
            sticky = sticky || c != '0';
            if (!point) ++exponent;
        }
    }
    if (!any) return std::nullopt;
    if (at < text.size()) {
        if (text[at] != 'e' && text[at] != 'E') return std::nullopt;
        ++at;
        const bool negative = at < text.size() && text[at] == '-';
        if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
        if (at == text.size()) return std::nullopt;
        long long power = 0;
        for (; at < text.size(); ++at) {
            if (text[at] < '0' || text[at] > '9') return std::nullopt;
            power = std::min(power * 10 + (text[at] - '0'), 100000LL);
        }
        exponent += negative ? -power : power;
    }
    if (digits.empty()) return 0.0;
    if (sticky) {
        digits += '1';
        --exponent;
    }
    const long long magnitude = exponent + static_cast<long long>(digits.size());
    if (magnitude > 310) return HUGE_VAL;
    if (magnitude < -330) return 0.0;
    return ToDouble(digits, static_cast<int>(exponent));
}

std::string ShortestDecimal(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    const std::string sign = value < 0 ? "-" : "";
    const double magnitude = std::fabs(value);
    int exponent = 0;
    const std::string exact = ExactDigits(magnitude, exponent);
    // The fewest digits that read back; of those, the nearest the value.
    for (std::size_t count = 1; count <= 17; ++count) {
        int nearExponent = exponent;
        const std::string near = Rounded(exact, count, nearExponent);
        if (ToDouble(near, nearExponent) == magnitude) return sign + Shown(near, nearExponent, exact, exponent);
        // Where the value is a power of two, the nearer side is narrower.
        int otherExponent = nearExponent;
        const double read = ToDouble(near, nearExponent);
        const std::string other = Stepped(near, read < magnitude ? 1 : -1, otherExponent);
        if (ToDouble(other, otherExponent) == magnitude) return sign + Shown(other, otherExponent, exact, exponent);
    }
    int allExponent = exponent;
    return sign + Shown(Rounded(exact, 17, allExponent), allExponent, exact, exponent);
}

}  // namespace tarvik::assembling
