// The characters of C source as a compiler's first phases see them, fed line
// by line: lines joined by a backslash at their end, comments turned into
// blanks, string and character literals told apart from code, preprocessor
// lines taken aside, and what #if 0 leaves out left out. What is left goes to
// a CSink character by character; a grammar on top of it (the array reader)
// never sees a comment or a directive.
//
// Of the preprocessor only #if 0 and #if 1 are known, with their #else and
// #elif; any other condition may hold, so what it guards is read, and so is
// its #else.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik {

// Where the lexer's characters go.
class CSink {
public:
    // A blank: blanks, comments and line ends; also in lines not compiled.
    virtual void Blank() = 0;
    // A character of compiled code outside preprocessor lines, quotes that
    // open a literal included.
    virtual void Code(char16_t c) = 0;
    // A character inside a literal of compiled code, the closing quote
    // included; after a backslash, the character it escapes comes too.
    virtual void Literal(char16_t c) = 0;
    // The grammar found a problem: the rest of the line is not fed.
    virtual bool Stopped() const = 0;

protected:
    ~CSink() = default;
};

class CLexer {
public:
    // The next line without its line end.
    void Read(std::u16string_view line, CSink& sink);

    // The line being read, 1-based.
    std::size_t line() const { return line_; }
    // Whether the lines end inside a block comment, and where it began.
    bool inComment() const { return lexing_ == Lexing::BlockComment; }
    std::size_t commentLine() const { return commentLine_; }

    // Whether anything other than comments and blanks has stood in the lines
    // so far (also a preprocessor line), and whether anything but blanks has.
    bool codeSeen() const { return codeSeen_; }
    bool textSeen() const { return textSeen_; }

private:
    enum class Lexing { Code, BlockComment, LineComment, Literal };

    void EndLine(CSink& sink);
    // A preprocessor line ended: #if, #ifdef, #ifndef, #else, #elif, #endif.
    void Directive();
    // Whether the lines now read are compiled, as far as the conditions tell.
    bool Compiled() const;
    void AppendDirective(char16_t c);

    std::size_t line_ = 0;
    Lexing lexing_ = Lexing::Code;
    char16_t quote_ = 0;            // the quote that ends the literal
    std::size_t commentLine_ = 0;   // where the block comment began
    bool lineStart_ = true;         // nothing but blanks so far in the (joined) line
    bool directive_ = false;        // a preprocessor line, up to its end
    std::u16string directiveText_;  // its beginning, blanks as one
    bool codeSeen_ = false;
    bool textSeen_ = false;

    // The preprocessor's conditions around the lines now read, outermost first.
    struct Condition {
        bool known;     // #if 0 or #if 1 (and the #else after it)
        bool taken;     // the branch now read is compiled
        bool anyTaken;  // a branch of it so far was
    };
    std::vector<Condition> conditions_;
};

}  // namespace tarvik
