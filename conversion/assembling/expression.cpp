/*
 * Evaluates the operand expressions of a tokenized line by recursive descent, one method for each
 * precedence level from lowest to highest: |, ^, &, shifts, sums, products, unary operators and
 * INT, **, then atoms (numbers, names, parentheses). Each level returns a Value that is an integer
 * or a real, and Join carries the raw and failed marks of its operands onto each result.
 * Reader::Fail does not return, and it reports each mistake at the column of the token where it
 * stands. Names are looked up among the source's own definitions first, then among predefined
 * tables built once for each rule set.
 */
#include "expression.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "fv1_instruction_set.h"

namespace tarvik::assembling {

namespace is = listing::instruction_set;

namespace {

using Code = DiagnosticCode;

// Upper-cases only ASCII letters and leaves every other character as it is, so lookups ignore
// letter case: "sin0" gives u"SIN0".
std::u16string Key(std::string_view text) {
    std::u16string key;
    for (const char c : text)
        key += static_cast<char16_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return key;
}

// How deep parentheses and unary operators may nest: far beyond any
// source, and far below what the stack takes.
constexpr std::size_t kDeepest = 200;

// The one int64 value whose negation, or whose floor division by -1, overflows.
constexpr std::int64_t kBottom = std::numeric_limits<std::int64_t>::min();

// Only |, ^, &, <<, >> and ~ reach NeedsIntegers here; any other operator is shown as "?".
std::u16string OperatorText(Op op) {
    switch (op) {
        case Op::Or:
            return u"|";
        case Op::Xor:
            return u"^";
        case Op::And:
            return u"&";
        case Op::ShiftLeft:
            return u"<<";
        case Op::ShiftRight:
            return u">>";
        case Op::Invert:
            return u"~";
        default:
            return u"?";
    }
}

// Python's float floor division.
double FloorDivide(double x, double y) {
    // Example: -7 // 2 gives fmod = -1 and (-7 + 1) / 2 = -3; the signs of y and mod differ, so
    // the result is -4.
    double mod = std::fmod(x, y);
    double quotient = (x - mod) / y;
    if (mod != 0 && ((y < 0) != (mod < 0))) quotient -= 1.0;
    // A zero quotient takes the sign of x / y, so 0 // -5 is -0.0.
    if (quotient == 0) return std::copysign(0.0, x / y);
    // In exact arithmetic (x - mod) / y is whole; rounding to the nearest whole number removes any
    // error of the division.
    double floored = std::floor(quotient);
    if (quotient - floored > 0.5) floored += 1.0;
    return floored;
}

// Works on the caller's token index by reference, so after an expression the caller goes on at the
// first token the expression did not use.
class Reader {
public:
    Reader(const std::vector<Token>& tokens, std::size_t& at, const SymbolTable& symbols,
           const Rules& rules, Report& report, std::size_t line)
        : tokens_(tokens),
          at_(at),
          symbols_(symbols),
          rules_(rules),
          report_(report),
          line_(line) {}

    Value Read() { return Or(); }

private:
    // Peek does no bounds check, so the tokens must end in an End token; Atom reports that token
    // as ValueMissing.
    const Token& Peek() const { return tokens_[at_]; }
    bool IsOp(Op op) const { return Peek().type == TokenType::Operator && Peek().op == op; }

    [[noreturn]] void Fail(Code code, const Token& at, std::vector<DiagnosticValue> values = {}) {
        report_.Fail(code, line_, at.column, std::move(values));
    }

    // Both integers, or a mistake at the operator.
    void NeedIntegers(const Value& a, const Value& b, const Token& op) {
        // A real on either side of a bitwise operator or a shift is an error at the operator: 1.5
        // | 1.
        if (a.real || b.real) Fail(Code::NeedsIntegers, op, {OperatorText(op.op)});
    }

    static Value Join(Value result, const Value& a, const Value& b) {
        result.raw = a.raw || b.raw;
        result.failed = a.failed || b.failed;
        return result;
    }

    // A real result that overflows to infinity, or is not a number, is an error at the operator:
    // 1e308 * 10.
    Value Checked(double number, const Token& op) {
        if (!std::isfinite(number)) Fail(Code::NotFinite, op);
        return RealValue(number);
    }

    // Each binary level reads its operands from the next tighter level and groups from the left.
    Value Or() {
        Value a = Xor();
        while (IsOp(Op::Or)) {
            const Token& op = tokens_[at_++];
            const Value b = Xor();
            NeedIntegers(a, b, op);
            a = Join(IntegerValue(a.integer | b.integer), a, b);
        }
        return a;
    }

    Value Xor() {
        Value a = And();
        while (IsOp(Op::Xor)) {
            const Token& op = tokens_[at_++];
            const Value b = And();
            NeedIntegers(a, b, op);
            a = Join(IntegerValue(a.integer ^ b.integer), a, b);
        }
        return a;
    }

    Value And() {
        Value a = Shift();
        while (IsOp(Op::And)) {
            const Token& op = tokens_[at_++];
            const Value b = Shift();
            NeedIntegers(a, b, op);
            a = Join(IntegerValue(a.integer & b.integer), a, b);
        }
        return a;
    }

    // Shifts group from the right: 1 << 2 << 3 is 1 << (2 << 3).
    Value Shift() {
        const Value a = Sum();
        // The right side of a shift is read by Shift itself, so shifts group from the right.
        if (!IsOp(Op::ShiftLeft) && !IsOp(Op::ShiftRight)) return a;
        const Token& op = tokens_[at_++];
        // Every shift counted here lets a long chain of shifts end in TooDeep before the recursion
        // gets too deep.
        const Guard guard(*this, op);
        const Value b = Shift();
        NeedIntegers(a, b, op);
        if (b.integer < 0) Fail(Code::NegativeShift, op, {b.integer});
        std::int64_t result = 0;
        if (op.op == Op::ShiftRight) {
            // A count of 63 or more fills with the sign (-1 or 0), where shifting the int64 itself
            // would be undefined.
            result = b.integer >= 63 ? (a.integer < 0 ? -1 : 0) : a.integer >> b.integer;
        } else if (a.integer != 0) {
            // 0 shifted any distance stays 0; any other value fails when the count is 63 or more
            // or the product overflows: 1 << 62 passes, 3 << 62 fails.
            if (b.integer >= 63 ||
                __builtin_mul_overflow(a.integer, std::int64_t{1} << b.integer, &result)) {
                Fail(Code::TooLarge, op);
            }
        }
        return Join(IntegerValue(result), a, b);
    }

    Value Sum() {
        Value a = Product();
        while (IsOp(Op::Plus) || IsOp(Op::Minus)) {
            const Token& op = tokens_[at_++];
            const bool plus = op.op == Op::Plus;
            const Value b = Product();
            Value result;
            // A real on either side makes the sum a double; two integers are added exactly, and
            // overflow is an error.
            if (a.real || b.real) {
                result =
                    Checked(plus ? a.AsDouble() + b.AsDouble() : a.AsDouble() - b.AsDouble(), op);
            } else {
                std::int64_t sum = 0;
                const bool over = plus ? __builtin_add_overflow(a.integer, b.integer, &sum)
                                       : __builtin_sub_overflow(a.integer, b.integer, &sum);
                if (over) Fail(Code::TooLarge, op);
                result = IntegerValue(sum);
            }
            // A block's name plus or minus a number still counts from the block.
            const int block = a.block >= 0 && b.block < 0           ? a.block
                              : plus && b.block >= 0 && a.block < 0 ? b.block
                                                                    : -1;
            a = Join(result, a, b);
            a.block = block;
        }
        return a;
    }

    Value Product() {
        Value a = Unary();
        while (IsOp(Op::Times) || IsOp(Op::Divide) || IsOp(Op::FloorDivide)) {
            const Token& op = tokens_[at_++];
            const Value b = Unary();
            a = Join(Multiply(a, b, op), a, b);
        }
        return a;
    }

    Value Multiply(const Value& a, const Value& b, const Token& op) {
        const bool reals = a.real || b.real;
        switch (op.op) {
            case Op::Times:
                if (reals) return Checked(a.AsDouble() * b.AsDouble(), op);
                std::int64_t product;
                if (__builtin_mul_overflow(a.integer, b.integer, &product))
                    Fail(Code::TooLarge, op);
                return IntegerValue(product);
            case Op::Divide:
                // True division always gives a real, even of two integers: 7/2 is 3.5.
                if (b.AsDouble() == 0) Fail(Code::DivisionByZero, op);
                return Checked(a.AsDouble() / b.AsDouble(), op);
            default:  // floor division
                if (b.AsDouble() == 0) Fail(Code::DivisionByZero, op);
                if (reals) return Checked(FloorDivide(a.AsDouble(), b.AsDouble()), op);
                // kBottom // -1 would overflow int64.
                if (a.integer == kBottom && b.integer == -1) Fail(Code::TooLarge, op);
                std::int64_t quotient = a.integer / b.integer;
                // C++ division truncates toward zero, so one is subtracted when a remainder is
                // left and the signs differ: -7 // 2 is -4.
                if (a.integer % b.integer != 0 && ((a.integer < 0) != (b.integer < 0))) --quotient;
                return IntegerValue(quotient);
        }
    }

    Value Unary() {
        const Token& op = Peek();
        // INT counts as a prefix operator, so INT -2.5 and --1 nest, and each level is counted by
        // the Guard.
        const bool isInt = op.type == TokenType::Name && op.key == u"INT";
        if (!isInt && !(op.type == TokenType::Operator &&
                        (op.op == Op::Plus || op.op == Op::Minus || op.op == Op::Invert))) {
            return Power();
        }
        ++at_;
        const Guard guard(*this, op);
        Value a = Unary();
        if (isInt) {
            // An integer passes through INT unchanged; a real is rounded half to even: INT 2.5 is
            // 2, INT 3.5 is 4.
            if (!a.real) return a;
            if (!std::isfinite(a.number)) Fail(Code::NotFinite, op);
            const double rounded = RoundHalfEven(a.number);
            // -2^63 fits in int64 and 2^63 does not, so the two bounds differ.
            if (rounded >= 0x1p63 || rounded < -0x1p63) Fail(Code::TooLarge, op);
            Value result = IntegerValue(static_cast<std::int64_t>(rounded), a.raw);
            result.failed = a.failed;
            return result;
        }
        switch (op.op) {
            case Op::Minus:
                if (a.real) {
                    a.number = -a.number;
                } else {
                    if (a.integer == kBottom) Fail(Code::TooLarge, op);
                    a.integer = -a.integer;
                }
                // A negated or inverted block name no longer counts from its block; unary plus
                // leaves the block as it is.
                a.block = -1;
                return a;
            case Op::Invert:
                if (a.real) Fail(Code::NeedsIntegers, op, {OperatorText(Op::Invert)});
                a.integer = ~a.integer;
                a.block = -1;
                return a;
            default:
                return a;
        }
    }

    // ** groups from the right, and binds tighter than a unary operator on
    // its left: -2**2 is -4.
    Value Power() {
        const Value a = Atom();
        if (!IsOp(Op::Power)) return a;
        const Token& op = tokens_[at_++];
        const Guard guard(*this, op);
        // The exponent is read through Unary, so 2**-1 is allowed, and 2**2**3 is 2**8.
        const Value b = Unary();
        if (!a.real && !b.real && b.integer >= 0) {
            std::int64_t result = 1, base = a.integer;
            // Square and multiply: 3**5 multiplies result by 3 and squares base to 9, squares
            // again to 81, then multiplies result by 81, giving 243.
            for (std::int64_t exponent = b.integer; exponent > 0; exponent >>= 1) {
                if ((exponent & 1) && __builtin_mul_overflow(result, base, &result)) {
                    Fail(Code::TooLarge, op);
                }
                // The base is not squared after the last bit, so squaring that a result would
                // never use cannot fail.
                if (exponent > 1 && __builtin_mul_overflow(base, base, &base)) {
                    // Only a base of 0, 1 or -1 survives a large exponent.
                    if (a.integer < -1 || a.integer > 1) Fail(Code::TooLarge, op);
                }
            }
            return Join(IntegerValue(result), a, b);
        }
        // A real operand or a negative integer exponent goes through pow and gives a real: 2**-1
        // is 0.5. A negative base with a fractional exponent gives no number and fails as
        // NotFinite.
        const double x = a.AsDouble(), y = b.AsDouble();
        if (x == 0 && y < 0) Fail(Code::DivisionByZero, op);
        return Join(Checked(std::pow(x, y), op), a, b);
    }

    Value Atom() {
        const Token& token = Peek();
        switch (token.type) {
            case TokenType::Integer:
                ++at_;
                return IntegerValue(token.integer, token.raw);
            case TokenType::Real:
                ++at_;
                return RealValue(token.real);
            case TokenType::Name:
                return Name();
            case TokenType::Bad:
                // Fail does not return, so these cases never fall through; a Bad token carries its
                // own code and values.
                Fail(token.bad, token, BadValues(token));
            case TokenType::End:
                Fail(Code::ValueMissing, token);
            case TokenType::Operator:
                if (token.op == Op::Open) return Parenthesized();
                break;
            default:
                break;
        }
        // Any operator other than "(" and any other token type ends up here, with the token's
        // text.
        Fail(Code::ValueExpected, token, {token.text});
    }

    Value Parenthesized() {
        const Token& open = tokens_[at_++];
        // The Guard stands at the "(", and the inside starts again from the lowest level.
        const Guard guard(*this, open);
        const Value value = Or();
        if (!IsOp(Op::Close)) {
            // The error stands at the token found in place of ")", and it names the column of the
            // "(" that stays unclosed.
            Fail(Code::ParenMissing, Peek(), {static_cast<std::int64_t>(open.column)});
        }
        ++at_;
        return value;
    }

    Value Name() {
        const Token& name = tokens_[at_++];
        // A mnemonic cannot be a value; the one exception is RAW, where the rules make it a name.
        if (IsMnemonic(name.key) && !(rules_.rawIsName && name.key == u"RAW")) {
            Fail(Code::ValueExpected, name, {name.text});
        }
        // NAME^ and NAME# where NAME is a MEM; otherwise ^ is the operator.
        const Token& next = Peek();
        // NAME^ or NAME# counts as one name only when the joined key is defined; otherwise ^ is
        // left for Xor, so with no "X^" defined, X^1 is X xor 1.
        if (next.type == TokenType::Hash ||
            (next.type == TokenType::Operator && next.op == Op::Xor)) {
            const std::u16string key = name.key + (next.type == TokenType::Hash ? u"#" : u"^");
            if (const SymbolTable::Definition* found = symbols_.Find(key)) {
                ++at_;
                return found->value;
            }
        }
        const SymbolTable::Definition* found = symbols_.Find(name.key);
        if (found == nullptr) {
            const bool cos = name.key == u"COS0" || name.key == u"COS1";
            // Under rules without COS LFOs, an undefined COS0 or COS1 gets its own code instead of
            // Undefined.
            Fail(cos && !rules_.cosLfos ? Code::SpinAsmName : Code::Undefined, name, {name.text});
        }
        return found->value;
    }

    // Counts the depth of nesting while it lives.
    class Guard {
    public:
        Guard(Reader& reader, const Token& at) : reader_(reader) {
            // The depth goes up before the check, and the destructor brings it back down once the
            // nested read is done.
            if (++reader_.depth_ > kDeepest) {
                reader_.Fail(Code::TooDeep, at, {static_cast<std::int64_t>(kDeepest)});
            }
        }
        ~Guard() { --reader_.depth_; }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        Reader& reader_;
    };

    const std::vector<Token>& tokens_;
    // A reference to the caller's index, moved past each token as it is used.
    std::size_t& at_;
    const SymbolTable& symbols_;
    const Rules& rules_;
    Report& report_;
    std::size_t line_;
    std::size_t depth_ = 0;
};

using Names = SymbolTable::Names;

void Predefine(std::span<const is::Name> names, Names& table) {
    for (const is::Name& name : names) table.Set(Key(name.text), {IntegerValue(name.value, true), 0});
}

// The names every source begins with, made once for each rule set.
Names MakePredefined(bool cosLfos) {
    Names names;
    Predefine(is::kRegisterNames, names);
    Predefine(is::kLfoNames, names);
    Predefine(is::kChoTypeNames, names);
    Predefine(is::kChoFlagNames, names);
    Predefine(is::kConditionNames, names);
    if (cosLfos) Predefine(is::kCosLfoNames, names);
    return names;
}

const Names& Predefined(bool cosLfos) {
    // Both tables are built once, on first use, and shared by every SymbolTable after that.
    static const Names withCos = MakePredefined(true), without = MakePredefined(false);
    return cosLfos ? withCos : without;
}

}  // namespace

bool IsMnemonic(std::u16string_view key) {
    for (const is::Form& form : is::kForms) {
        const std::string_view mnemonic = form.mnemonic;
        // Letter case is ignored on the mnemonic's side only, so the key must already be
        // upper-case, as Key makes it.
        if (mnemonic.size() == key.size() &&
            std::equal(mnemonic.begin(), mnemonic.end(), key.begin(), [](char a, char16_t b) {
                return static_cast<char16_t>(a >= 'a' && a <= 'z' ? a - 'a' + 'A' : a) == b;
            })) {
            return true;
        }
    }
    return false;
}

SymbolTable::SymbolTable(const Rules& rules) : predefined_(Predefined(rules.cosLfos)) {}

const SymbolTable::Definition* SymbolTable::Find(std::u16string_view key) const {
    // A name the source defines hides a predefined name with the same key.
    if (const Definition* found = names_.Find(key)) return found;
    return predefined_.Find(key);
}

void SymbolTable::Define(const std::u16string& key, const Value& value, std::size_t line) {
    names_.Set(key, {value, line});
}

Value ReadExpression(const std::vector<Token>& tokens, std::size_t& at, const SymbolTable& symbols,
                     const Rules& rules, Report& report, std::size_t line) {
    // A new Reader for each expression, so nesting depth starts again at zero every time.
    return Reader(tokens, at, symbols, rules, report, line).Read();
}

double RoundHalfEven(double value) {
    const double floor = std::floor(value);
    const double rest = value - floor;
    // Ties go to the even neighbour, for negative values too: 2.5 gives 2, and -2.5 gives floor
    // -3, which is odd, so the result is -2.
    if (rest > 0.5 || (rest == 0.5 && std::fmod(floor, 2.0) != 0)) return floor + 1;
    return floor;
}

}  // namespace tarvik::assembling
