// The arrays of byte literals a C header holds, read back as a C compiler
// would read them: tarvik's own headers, the window's, and the FV-1
// assembler's. The reader is fed the header's lines one by one (a LineReader
// in header mode, judging unmarked files, decodes them) and keeps the values
// of each array initialized by a brace list, in the order the arrays stand,
// with the line of every value.
//
// What it understands of C: comments (a comment is a blank), lines joined by
// a backslash at their end, string and character literals, preprocessor
// lines (what #if 0 leaves out is left out; other conditions may hold, so
// what they guard is read), and declarations. The lexing is CLexer's; the
// reader holds the grammar of declarations and arrays. A declaration with brackets
// followed by "= {" (or by "{" alone, as C++ allows) is an array; its values
// are integer literals (0x1F, 31, 037, 0b11111, with u/U/l/L suffixes) from 0
// to 255, separated by commas, a last comma allowed. Declarations without
// brackets, and arrays initialized otherwise (by a string), are passed over;
// braces outside an initializer (extern "C" { ... }, a function's body) only
// group.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "c_lexer.h"

namespace tarvik {

struct HeaderArray {
    std::size_t line = 0;  // where its declaration begins, 1-based
    std::vector<std::uint8_t> bytes;
    std::vector<std::size_t> lines;  // the line of each value
    std::u16string name;             // the word before its brackets
};

// Why the arrays cannot be read; line is 1-based.
struct HeaderProblem {
    enum class Kind {
        ArraySize,        // an array of `size` bytes, not the size asked for (at its declaration)
        TooManyArrays,    // an array beyond the number asked for (at its declaration)
        NotAByte,         // `text` stands where a value from 0 to 255 belongs
        UnclosedArray,    // the file ends inside the array declared at line
        UnclosedComment,  // the file ends inside the comment begun at line
    };
    Kind kind;
    std::size_t line;
    std::size_t size = 0;
    std::u16string text;  // at most kShownLength characters of it
    bool operator==(const HeaderProblem&) const = default;

    static constexpr std::size_t kShownLength = 40;
};

class HeaderArrayReader : private CSink {
public:
    // Every array must hold exactly arrayBytes values; more than maxArrays
    // arrays are a problem.
    HeaderArrayReader(std::size_t maxArrays, std::size_t arrayBytes)
        : maxArrays_(maxArrays), arrayBytes_(arrayBytes) {}

    // The next line without its line end. The first problem ends the reading;
    // later calls return it again.
    std::optional<HeaderProblem> Read(std::u16string_view line);

    // After the last line.
    std::optional<HeaderProblem> Finish();

    const std::vector<HeaderArray>& arrays() const { return arrays_; }

    // Whether anything other than comments and blanks has stood in the lines
    // so far (also a preprocessor line), and whether anything but blanks has.
    bool codeSeen() const { return lexer_.codeSeen(); }
    bool textSeen() const { return lexer_.textSeen(); }

private:
    enum class Parsing {
        Declaration,  // outside any initializer
        Skipping,     // an initializer that is not an array's brace list: up to its ';'
        ArrayEquals,  // an array's '=': a '{' follows, or the array is passed over
        Values,       // inside an array's braces
    };

    // What the lexer passes on.
    void Blank() override;
    void Code(char16_t c) override;
    void Literal(char16_t c) override;
    bool Stopped() const override { return problem_.has_value(); }

    void CodeInDeclaration(char16_t c);
    void CodeInValues(char16_t c);
    void Append(std::u16string& text, char16_t c);
    void EndValue(bool closing);
    void CloseArray();
    void StartDeclaration();
    void Fail(HeaderProblem problem);

    std::size_t maxArrays_;
    std::size_t arrayBytes_;
    std::vector<HeaderArray> arrays_;
    std::optional<HeaderProblem> problem_;
    CLexer lexer_;

    // Parsing
    Parsing parsing_ = Parsing::Declaration;
    std::size_t declarationLine_ = 0;  // 0: no declaration begun
    std::size_t brackets_ = 0;         // pairs of brackets in the declaration
    bool parenthesis_ = false;         // the declaration has parentheses
    bool inBracket_ = false;
    std::u16string bracketText_;  // what the first brackets hold
    std::u16string word_;         // the declaration's last word so far
    bool wordEnded_ = false;      // a blank or a sign after it
    std::u16string name_;         // the word before the first brackets
    std::size_t depth_ = 0;       // braces open in a skipped initializer
    std::u16string value_;        // the value being read, blanks as one
    std::size_t valueLine_ = 0;
    std::size_t valueLength_ = 0;  // characters of the value, also those not kept
    bool blankInValue_ = false;    // a blank after the value's last character
    std::size_t count_ = 0;        // values of the array so far
};

}  // namespace tarvik
