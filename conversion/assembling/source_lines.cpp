/*
 * Reads a LineSource's lines as token lines, splitting each again at every CR and numbering each
 * piece as a line of its own. NextLine hands out the lines that hold tokens and passes over blank
 * ones. Continue lets a statement run on to the next line with tokens, unless that line begins a
 * statement; such a line is held back for the next NextLine. Read serves both, and keeps the text
 * after a CR in rest_ until it is read.
 */
#include "source_lines.h"

#include "expression.h"
#include "find_unit.h"

namespace tarvik::assembling {

namespace {

bool IsDirective(const Token& token) {
    return token.type == TokenType::Name && (token.key == u"EQU" || token.key == u"MEM");
}

}  // namespace

bool BeginsStatement(const std::vector<Token>& tokens, std::size_t at) {
    const Token& first = tokens[at];
    if (first.type != TokenType::Name) return false;
    // At the last token the index stays at `at`, so nothing past the end is read.
    const Token& second = tokens[at + 1 < tokens.size() ? at + 1 : at];
    if (IsDirective(first) || second.type == TokenType::Colon || IsDirective(second)) return true;
    // No instruction's first operand is left empty: "rda," is CHO's type.
    return IsMnemonic(first.key) && second.type != TokenType::Comma;
}

bool SourceLines::Read(std::vector<Token>& tokens, std::size_t& line) {
    std::u16string_view text;
    if (restHeld_) {
        text = rest_;
    } else {
        if (!lines_.Next(text)) return false;
    }
    const std::size_t cr = FindUnit(text, u'\r');
    const std::u16string_view here = text.substr(0, cr);
    tokens = LexLine(here, rules_);
    if (cr == std::u16string_view::npos) {
        restHeld_ = false;
    } else {
        // rest_ may be the text itself: copy before replacing it.
        std::u16string after(text.substr(cr + 1));
        rest_ = std::move(after);
        restHeld_ = true;
    }
    line = ++read_;
    return true;
}

bool SourceLines::NextLine() {
    if (holding_) {
        holding_ = false;
        tokens_ = std::move(held_);
        line_ = heldLine_;
        return true;
    }
    while (Read(tokens_, line_)) {
        if (tokens_.front().type != TokenType::End) return true;
    }
    return false;
}

bool SourceLines::Continue() {
    // A held line begins a statement, so no statement may continue onto it.
    if (holding_) return false;
    std::vector<Token> next;
    std::size_t line = 0;
    while (Read(next, line)) {
        if (next.front().type == TokenType::End) continue;
        if (BeginsStatement(next, 0)) {
            held_ = std::move(next);
            heldLine_ = line;
            holding_ = true;
            return false;
        }
        tokens_ = std::move(next);
        line_ = line;
        return true;
    }
    return false;
}

}  // namespace tarvik::assembling
