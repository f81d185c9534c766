/*
 * Reads the arrays of byte literals from a C header that is fed to it line by line. Read hands
 * each line to the CLexer, which calls back Blank, Code and Literal. Code moves through the states
 * Declaration, ArrayEquals, Values and Skipping, and adds each brace-list array to arrays_. Fail
 * keeps only the first problem, and once one is set Read and Finish return it without lexing
 * further. Finish must follow the last line to report a comment or an array that the file leaves
 * open.
 */
#include "header_arrays.h"

#include <algorithm>
#include <limits>

namespace tarvik {

namespace {

// What the reader keeps of a value or of what brackets hold: longer ones are
// no byte literal, and a message shows fewer characters still.
constexpr std::size_t kKeptLength = 64;

int DigitValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// A C integer literal: hexadecimal (0x), binary (0b), octal (a leading 0) or
// decimal, with any of the suffixes u, U, l, L. Values beyond 32 bits come
// out as the largest 64-bit value.
std::optional<std::uint64_t> IntegerLiteral(std::u16string_view text) {
    // Up to three trailing suffix letters are dropped, in any order, so "0x1FUL" is read as
    // "0x1F".
    for (int i = 0; i < 3 && !text.empty() &&
                    std::u16string_view(u"uUlL").find(text.back()) != std::u16string_view::npos;
         ++i) {
        text.remove_suffix(1);
    }
    if (text.empty() || text[0] < u'0' || text[0] > u'9') return std::nullopt;
    unsigned base = 10;
    std::size_t start = 0;
    if (text.size() >= 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) {
        base = 16, start = 2;
    } else if (text.size() >= 2 && text[0] == u'0' && (text[1] == u'b' || text[1] == u'B')) {
        base = 2, start = 2;
    } else if (text[0] == u'0') {
        base = 8, start = 1;
    }
    // A lone "0" is octal with no digits after its prefix and reads as 0, while a bare "0x" or
    // "0b" is no literal.
    if (start == text.size() && base != 8) return std::nullopt;
    std::uint64_t value = 0;
    for (std::size_t i = start; i < text.size(); ++i) {
        const int digit = DigitValue(text[i]);
        if (digit < 0 || static_cast<unsigned>(digit) >= base) return std::nullopt;
        // The value is capped at 2^40, so multiplying by 16 and adding a digit can never overflow
        // 64 bits, however long the digits run.
        value = std::min<std::uint64_t>(value * base + static_cast<unsigned>(digit),
                                        std::uint64_t{1} << 40);
    }
    return value > 0xFFFFFFFFu ? std::numeric_limits<std::uint64_t>::max() : value;
}

}  // namespace

std::optional<HeaderProblem> HeaderArrayReader::Read(std::u16string_view line) {
    if (problem_) return problem_;
    lexer_.Read(line, *this);
    return problem_;
}

std::optional<HeaderProblem> HeaderArrayReader::Finish() {
    if (problem_) return problem_;
    // An open comment is reported before an open array, at the line where the comment began. A
    // file that ends in Skipping or Declaration is no problem.
    if (lexer_.inComment()) {
        Fail({HeaderProblem::Kind::UnclosedComment, lexer_.commentLine(), 0, {}});
    } else if (parsing_ == Parsing::Values || parsing_ == Parsing::ArrayEquals) {
        Fail({HeaderProblem::Kind::UnclosedArray, declarationLine_, 0, {}});
    }
    return problem_;
}

// A blank after a value's first character becomes one space only if more of the value follows. So
// "0x1 F" fails as no byte, while trailing blanks vanish. In a declaration, a blank ends the
// current word.
void HeaderArrayReader::Blank() {
    if (parsing_ == Parsing::Values && valueLength_ > 0) blankInValue_ = true;
    wordEnded_ = true;
}

// A literal among an array's values is one, and no byte.
void HeaderArrayReader::Literal(char16_t c) {
    if (parsing_ == Parsing::Values) Append(value_, c);
}

void HeaderArrayReader::Code(char16_t c) {
    switch (parsing_) {
        case Parsing::Declaration:
            CodeInDeclaration(c);
            break;
        case Parsing::Skipping:
            // Braces nest in a skipped initializer. For "= {1, {2}};" depth goes 1, 2, 1, 0, and
            // the ';' at depth 0 starts a new declaration. A '}' at depth 0 closes a group such as
            // extern "C" and also starts one.
            if (c == u'{') {
                ++depth_;
            } else if ((c == u'}' && depth_ == 0) || (c == u';' && depth_ == 0)) {
                StartDeclaration();
            } else if (c == u'}') {
                --depth_;
            }
            break;
        case Parsing::ArrayEquals:
            if (c != u'{') {
                // Not a brace list (a string, say): no array of byte literals.
                parsing_ = Parsing::Skipping;
                Code(c);
            } else if (arrays_.size() == maxArrays_) {
                Fail({HeaderProblem::Kind::TooManyArrays, declarationLine_, 0, {}});
            } else {
                arrays_.push_back({declarationLine_, {}, {}, name_});
                count_ = 0;
                parsing_ = Parsing::Values;
            }
            break;
        case Parsing::Values:
            CodeInValues(c);
            break;
    }
}

void HeaderArrayReader::CodeInDeclaration(char16_t c) {
    if (declarationLine_ == 0) declarationLine_ = lexer_.line();
    // Inside brackets only ']' matters. Only the characters of the first pair are kept, so for
    // "data[512]" bracketText_ is "512".
    if (inBracket_) {
        if (c == u']') {
            inBracket_ = false;
        } else if (brackets_ == 1) {
            Append(bracketText_, c);
        }
        return;
    }
    const bool wordCharacter = c == u'_' || (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') ||
                               (c >= u'A' && c <= u'Z');
    // A word character after a blank or a sign starts a new word, so word_ holds the last word. In
    // "const uint8_t data[512]" it is "data" when '[' comes.
    if (wordCharacter) {
        if (wordEnded_) word_.clear();
        wordEnded_ = false;
        Append(word_, c);
        return;
    }
    wordEnded_ = true;
    switch (c) {
        case u'[':
            if (brackets_ == 0) name_ = word_;
            inBracket_ = true;
            ++brackets_;
            break;
        case u'(':
            parenthesis_ = true;
            break;
        case u'=':
            // An '=' after brackets may begin an array's brace list. Without brackets, the
            // initializer is skipped up to its ';'.
            parsing_ = brackets_ > 0 ? Parsing::ArrayEquals : Parsing::Skipping;
            depth_ = 0;
            break;
        case u'{':
            // An array initialized without '=', as C++ allows; a '{' after
            // parentheses begins a function's body.
            if (brackets_ > 0 && !parenthesis_) {
                parsing_ = Parsing::ArrayEquals;
                Code(c);
            } else {
                StartDeclaration();
            }
            break;
        case u';':
        case u'}':
            StartDeclaration();
            break;
        default:
            break;
    }
}

void HeaderArrayReader::CodeInValues(char16_t c) {
    // A ',' ends one value, and a '}' ends the last value and closes the array unless that value
    // failed. Any other character, a '{' included, becomes part of a value.
    if (c == u',') {
        EndValue(false);
    } else if (c == u'}') {
        EndValue(true);
        if (!problem_) CloseArray();
    } else {
        if (blankInValue_) Append(value_, u' ');
        blankInValue_ = false;
        if (valueLength_++ == 0) valueLine_ = lexer_.line();
        Append(value_, c);
    }
}

void HeaderArrayReader::Append(std::u16string& text, char16_t c) {
    if (text.size() < kKeptLength) text += c;
}

void HeaderArrayReader::EndValue(bool closing) {
    if (valueLength_ == 0) {
        // Nothing between the braces, or after the last comma, is no value.
        if (!closing) {
            // An empty value before a comma, as in "{1,,2}" or "{,1}", is shown as ",". At a '}'
            // an empty value is allowed, so "{}" and "{1, 2,}" pass.
            Fail({HeaderProblem::Kind::NotAByte, lexer_.line(), 0, u","});
        }
    } else {
        const std::optional<std::uint64_t> value =
            valueLength_ <= kKeptLength ? IntegerLiteral(value_) : std::nullopt;
        if (!value || *value > 0xFF) {
            std::u16string shown = value_.substr(0, HeaderProblem::kShownLength);
            if (valueLength_ > shown.size()) shown += u"...";
            Fail({HeaderProblem::Kind::NotAByte, valueLine_, 0, std::move(shown)});
            return;
        }
        // Values beyond arrayBytes_ are counted but not stored. So the stored bytes never exceed
        // the size asked for, and CloseArray still sees the real count.
        if (count_ < arrayBytes_) {
            arrays_.back().bytes.push_back(static_cast<std::uint8_t>(*value));
            arrays_.back().lines.push_back(valueLine_);
        }
        ++count_;
    }
    value_.clear();
    valueLength_ = 0;
    blankInValue_ = false;
}

void HeaderArrayReader::CloseArray() {
    // A size in the brackets makes the array that long, whatever it holds.
    // Only one pair of brackets gives a size: [8][512] holds no bytes.
    std::size_t size = count_;
    // A declared size that parses and differs from arrayBytes_ replaces the count. With
    // arrayBytes_ 512, "[600]" holding 512 values fails with size 600, while "[512]" holding 500
    // values fails with size 500.
    if (brackets_ == 1 && !bracketText_.empty()) {
        if (const std::optional<std::uint64_t> declared = IntegerLiteral(bracketText_);
            declared && *declared != arrayBytes_) {
            size = static_cast<std::size_t>(
                std::min<std::uint64_t>(*declared, std::numeric_limits<std::size_t>::max()));
        }
    }
    if (size != arrayBytes_ || count_ != arrayBytes_) {
        Fail({HeaderProblem::Kind::ArraySize, arrays_.back().line, size, {}});
        return;
    }
    parsing_ = Parsing::Skipping;
    depth_ = 0;
}

void HeaderArrayReader::StartDeclaration() {
    parsing_ = Parsing::Declaration;
    declarationLine_ = 0;
    brackets_ = 0;
    parenthesis_ = false;
    inBracket_ = false;
    bracketText_.clear();
    word_.clear();
    name_.clear();
    depth_ = 0;
}

void HeaderArrayReader::Fail(HeaderProblem problem) {
    // Later calls leave the first problem in place, so every caller reports the first one.
    if (!problem_) problem_ = std::move(problem);
}

}  // namespace tarvik
