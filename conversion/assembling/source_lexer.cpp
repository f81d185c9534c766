/*
 * Splits one source line into tokens for the expression reader and the statement parser. LexLine
 * runs a Lexer over the line. It skips blanks and stops at the end of the line or at ';', and
 * reads names with upper-cased keys, numbers in Python's and SpinASM's notations, punctuation and
 * operators. Malformed text does not stop lexing: it becomes a Bad token that carries a
 * DiagnosticCode and sometimes a suggested spelling, and BadValues later turns it into diagnostic
 * arguments. Each returned list ends with a default Token placed one column past the last token.
 * Rules decide whether single-character shifts and numbers with a bare point are allowed.
 */
#include "source_lexer.h"

#include <string>

#include "decimal.h"

namespace tarvik::assembling {

namespace {

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}
bool IsLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
bool IsWordCharacter(char16_t c) {
    return IsLetter(c) || IsDigit(c) || c == u'_';
}
// U+FEFF counts as a blank, so a byte-order mark at the start of a line is skipped like a space.
bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\uFEFF';
}

int DigitValue(char16_t c) {
    if (IsDigit(c)) return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    // 99 is larger than any base, so ReadDigits rejects the character as a digit.
    return 99;
}

std::u16string Upper(std::u16string_view text) {
    std::u16string upper(text);
    for (char16_t& c : upper) {
        // Only ASCII letters change; every other character is kept as it is.
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    }
    return upper;
}

// Digits of the base with single "_" between them (and, where a prefix
// stands before them, one "_" after it), as Python's int() takes them.
bool ReadDigits(std::u16string_view digits, int base, bool leadingMark, std::int64_t& value,
                bool& tooLarge) {
    value = 0;
    tooLarge = false;
    // With a prefix, afterDigit starts true, so "0x_1F" is accepted; without one, a leading "_"
    // fails.
    bool afterDigit = leadingMark;
    bool any = false;
    for (const char16_t c : digits) {
        if (c == u'_') {
            if (!afterDigit) return false;
            afterDigit = false;
            continue;
        }
        const int digit = DigitValue(c);
        if (digit >= base) return false;
        // Once the value would overflow int64, it stops growing but the remaining digits are still
        // checked. A long but well-formed number is then reported as TooLarge rather than
        // BadNumber.
        if (value > (INT64_MAX - digit) / base) tooLarge = true;
        if (!tooLarge) value = value * base + digit;
        afterDigit = true;
        any = true;
    }
    // Empty digits or a trailing "_" fail: "1_000" gives 1000, while "10_" and "1__0" are refused.
    return any && afterDigit;
}

// A decimal real as Python's float() reads it: digits with single "_"
// between them, a point, digits, and an exponent. `text` holds no sign.
bool ReadReal(std::u16string_view text, double& value) {
    // The digits are gathered without underscores into an ASCII string for ReadDouble.
    std::string plain;
    bool digitBefore = false, mantissaDigit = false, point = false, exponent = false;
    bool exponentDigit = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (IsDigit(c)) {
            plain += static_cast<char>(c);
            (exponent ? exponentDigit : mantissaDigit) = true;
            digitBefore = true;
        } else if (c == u'_') {
            // An underscore must sit between two digits, so "1_0.5" is accepted but "1_.5" and
            // "1._5" are refused.
            if (!digitBefore || i + 1 >= text.size() || !IsDigit(text[i + 1])) return false;
        } else if (c == u'.' && !point && !exponent) {
            plain += '.';
            point = true;
            digitBefore = false;
        } else if ((c == u'e' || c == u'E') && !exponent && mantissaDigit) {
            plain += 'e';
            exponent = true;
            digitBefore = false;
            if (i + 1 < text.size() && (text[i + 1] == u'+' || text[i + 1] == u'-')) {
                plain += static_cast<char>(text[++i]);
            }
        } else {
            return false;
        }
    }
    // Rejects text with no mantissa digits, or an "e" with no digits after it, such as "1e".
    if (!mantissaDigit || (exponent && !exponentDigit)) return false;
    const std::optional<double> read = ReadDouble(plain);
    if (!read) return false;
    value = *read;
    return true;
}

class Lexer {
public:
    Lexer(std::u16string_view line, const Rules& rules) : line_(line), rules_(rules) {}

    std::vector<Token> Run() {
        tokens_.reserve(12);
        while (true) {
            while (at_ < line_.size() && IsBlank(line_[at_])) ++at_;
            if (at_ >= line_.size() || line_[at_] == u';') break;
            // At the cap, if any text is left, every token is replaced by a single LongLine token
            // at the column of the first token over the cap.
            if (tokens_.size() == kMostTokens) {
                // The line is refused whole, where its tokens run over.
                Token over = Bad(DiagnosticCode::LongLine, 1);
                tokens_.assign(1, std::move(over));
                break;
            }
            tokens_.push_back(Next());
        }
        Token end;
        // The end token sits one column past the last token; for "SOF 0,0" last_ is 7, so its
        // column is 8.
        end.column = last_ + 1;
        tokens_.push_back(end);
        return std::move(tokens_);
    }

private:
    // Gives NUL past the end of the line, so the one- and two-character lookaheads need no bounds
    // checks.
    char16_t At(std::size_t i) const { return i < line_.size() ? line_[i] : u'\0'; }

    std::size_t WordEnd(std::size_t from) const {
        while (from < line_.size() && IsWordCharacter(line_[from])) ++from;
        return from;
    }

    Token Make(TokenType type, std::size_t length) {
        Token token;
        token.type = type;
        // Columns count from 1; at_ and last_ both move past the token.
        token.column = at_ + 1;
        token.text = std::u16string(line_.substr(at_, length));
        at_ += length;
        last_ = at_;
        return token;
    }

    Token Bad(DiagnosticCode code, std::size_t length, std::u16string suggestion = {}) {
        Token token = Make(TokenType::Bad, length);
        token.bad = code;
        token.suggestion = std::move(suggestion);
        return token;
    }

    Token Operator(Op op, std::size_t length) {
        Token token = Make(TokenType::Operator, length);
        token.op = op;
        return token;
    }

    Token Next() {
        const char16_t c = line_[at_];
        if (IsLetter(c)) {
            Token token = Make(TokenType::Name, WordEnd(at_) - at_);
            // The key is upper-cased for case-insensitive lookup, while text keeps the spelling as
            // written for diagnostics.
            token.key = Upper(token.text);
            return token;
        }
        // A leading point followed by a digit, as in ".5", is read as a number.
        if (IsDigit(c) || (c == u'.' && IsDigit(At(at_ + 1)))) return Number();
        if (c == u'$' || c == u'%') return Prefixed(c == u'$' ? 16 : 2);
        if (c == u'.' && IsLetter(At(at_ + 1))) {
            // The whole ".word" becomes one Directive token, not a bad point followed by a name.
            return Bad(DiagnosticCode::Directive, WordEnd(at_ + 1) - at_);
        }
        const char16_t next = At(at_ + 1);
        switch (c) {
            case u',':
                return Make(TokenType::Comma, 1);
            case u':':
                return Make(TokenType::Colon, 1);
            case u'#':
                return Make(TokenType::Hash, 1);
            case u'|':
                return Operator(Op::Or, 1);
            case u'^':
                return Operator(Op::Xor, 1);
            case u'&':
                return Operator(Op::And, 1);
            case u'+':
                return Operator(Op::Plus, 1);
            case u'-':
                return Operator(Op::Minus, 1);
            case u'~':
            case u'!':
                return Operator(Op::Invert, 1);
            case u'(':
                return Operator(Op::Open, 1);
            case u')':
                return Operator(Op::Close, 1);
            case u'*':
                return next == u'*' ? Operator(Op::Power, 2) : Operator(Op::Times, 1);
            case u'/':
                return next == u'/' ? Operator(Op::FloorDivide, 2) : Operator(Op::Divide, 1);
            case u'<':
            case u'>': {
                const Op shift = c == u'<' ? Op::ShiftLeft : Op::ShiftRight;
                // Two equal characters make a shift; a single one is a shift only under
                // singleShifts.
                if (next == c) return Operator(shift, 2);
                if (rules_.singleShifts) return Operator(shift, 1);
                return Bad(DiagnosticCode::SingleShift, 1);
            }
            default:
                break;
        }
        // One character, a surrogate pair whole.
        const bool pair =
            c >= 0xD800 && c <= 0xDBFF && At(at_ + 1) >= 0xDC00 && At(at_ + 1) <= 0xDFFF;
        // A surrogate pair is taken whole, so the diagnostic shows the complete character.
        return Bad(DiagnosticCode::UnexpectedCharacter, pair ? 2 : 1);
    }

    // $1F, %101: hexadecimal and binary in SpinASM's way.
    Token Prefixed(int base) {
        // Every underscore is dropped before the digits are read, so "$1_F" and "$1__F" both give
        // 31. A bare "$" leaves no digits and becomes a BadNumber.
        const std::size_t end = WordEnd(at_ + 1);
        std::int64_t value = 0;
        bool tooLarge = false;
        std::u16string digits;
        for (const char16_t c : line_.substr(at_ + 1, end - at_ - 1)) {
            if (c != u'_') digits += c;
        }
        if (!ReadDigits(digits, base, false, value, tooLarge)) {
            return Bad(DiagnosticCode::BadNumber, end - at_);
        }
        return Integer(end - at_, value, true, tooLarge);
    }

    Token Integer(std::size_t length, std::int64_t value, bool raw, bool tooLarge) {
        // A value that overflowed becomes a TooLarge token spanning the whole literal.
        if (tooLarge) return Bad(DiagnosticCode::TooLarge, length);
        Token token = Make(TokenType::Integer, length);
        token.integer = value;
        token.raw = raw;
        return token;
    }

    Token Number() {
        const std::size_t start = at_;
        const std::size_t wordEnd = WordEnd(start);
        // The word runs over letters too, so "12abc" is read whole and then refused as BadNumber,
        // not split into a number and a name.
        const std::u16string_view word = line_.substr(start, wordEnd - start);
        const bool prefixed =
            word.size() >= 2 && word[0] == u'0' &&
            (word[1] == u'x' || word[1] == u'X' || word[1] == u'b' || word[1] == u'B');
        if (prefixed) {
            const int base = (word[1] == u'x' || word[1] == u'X') ? 16 : 2;
            std::int64_t value = 0;
            bool tooLarge = false;
            // "0x1.5" is no number either.
            const std::size_t end = At(wordEnd) == u'.' ? WordEnd(wordEnd + 1) : wordEnd;
            if (end != wordEnd || !ReadDigits(word.substr(2), base, true, value, tooLarge)) {
                return Bad(DiagnosticCode::BadNumber, end - start);
            }
            return Integer(end - start, value, true, tooLarge);
        }
        // Without a point, the word must be decimal digits: "1e5" fails here, because only a real
        // with a point takes an exponent.
        if (At(wordEnd) != u'.') {
            std::int64_t value = 0;
            bool tooLarge = false;
            if (!ReadDigits(word, 10, false, value, tooLarge)) {
                return Bad(DiagnosticCode::BadNumber, word.size());
            }
            return Integer(word.size(), value, false, tooLarge);
        }
        // A real: the digits after the point, and an exponent's sign and
        // digits after a lower-case "e" that ends them.
        std::size_t end = WordEnd(wordEnd + 1);
        // For "1.5e-3", the word after the point stops at "5e". The check sees the "e", the sign
        // and a following digit, and extends the token to "1.5e-3".
        if (end > wordEnd + 1 && line_[end - 1] == u'e' && (At(end) == u'+' || At(end) == u'-') &&
            IsWordCharacter(At(end + 1))) {
            end = WordEnd(end + 1);
        }
        const std::u16string_view text = line_.substr(start, end - start);
        double value = 0;
        if (!ReadReal(text, value)) return Bad(DiagnosticCode::BadNumber, text.size());
        // noLead holds for text such as ".5", and noFraction for "1.", where nothing follows the
        // point.
        const bool noLead = word.empty(), noFraction = end == wordEnd + 1;
        if ((noLead || noFraction) && !rules_.pointNumbers) {
            std::u16string written(noLead ? u"0" : u"");
            written += text;
            if (noFraction) written += u'0';
            // The suggestion completes the number: ".5" becomes "0.5" and "1." becomes "1.0".
            return Bad(DiagnosticCode::PointNumber, text.size(), written);
        }
        Token token = Make(TokenType::Real, text.size());
        token.real = value;
        return token;
    }

    std::u16string_view line_;
    const Rules& rules_;
    std::size_t at_ = 0;
    std::size_t last_ = 0;  // just after the last token
    std::vector<Token> tokens_;
};

}  // namespace

std::vector<Token> LexLine(std::u16string_view line, const Rules& rules) {
    return Lexer(line, rules).Run();
}

std::vector<DiagnosticValue> BadValues(const Token& token) {
    switch (token.bad) {
        // TooLarge needs no arguments, LongLine reports the cap, and PointNumber gives both the
        // text and the suggestion.
        case DiagnosticCode::TooLarge:
            return {};
        case DiagnosticCode::LongLine:
            return {static_cast<std::int64_t>(kMostTokens)};
        case DiagnosticCode::PointNumber:
            return {token.text, token.suggestion};
        default:
            return {token.text};
    }
}

}  // namespace tarvik::assembling
