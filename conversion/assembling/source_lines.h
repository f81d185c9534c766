// A source's lines as the assembler reads them: split at a lone CR too, each
// lexed, with the lookahead a statement needs to continue on the next line.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "assembler.h"
#include "source_lexer.h"

namespace tarvik::assembling {

class SourceLines {
public:
    SourceLines(LineSource& lines, const Rules& rules) : lines_(lines), rules_(rules) {}

    // The next line that holds a token, its tokens from the first on. False
    // at the end of the source.
    bool NextLine();

    // The line that follows the current one and holds a token, if it does
    // not begin a statement of its own: it becomes the current line. A line
    // that begins one waits for NextLine().
    bool Continue();

    std::vector<Token>& tokens() { return tokens_; }
    std::size_t line() const { return line_; }

private:
    // The next line of the source, split at CR, lexed; false at the end.
    bool Read(std::vector<Token>& tokens, std::size_t& line);

    LineSource& lines_;
    const Rules& rules_;
    std::u16string rest_;    // the text after a CR, not yet read
    bool restHeld_ = false;  // rest_ holds a line
    std::size_t read_ = 0;   // lines read
    std::vector<Token> tokens_;
    std::size_t line_ = 0;
    std::vector<Token> held_;  // a line read ahead that begins a statement
    std::size_t heldLine_ = 0;
    bool holding_ = false;
};

// Whether tokens[at] begins a statement: an instruction, a target, EQU or
// MEM. (RAW EQU and RAW MEM define RAW where RAW is a name.)
bool BeginsStatement(const std::vector<Token>& tokens, std::size_t at);

}  // namespace tarvik::assembling
