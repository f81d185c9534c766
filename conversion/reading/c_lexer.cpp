/*
 * Runs CLexer's state machine one line per call and keeps the lexing state, any open block comment
 * and the preprocessor conditions from line to line. Each character goes to the sink as a blank,
 * code or literal character. The exception is preprocessor lines: their text is gathered, and
 * Directive reads it when EndLine closes the line. EndLine runs at each line end not joined by a
 * backslash and at each lone CR.
 */
#include "c_lexer.h"

#include <algorithm>

namespace tarvik {

namespace {

// What is kept of a preprocessor line: enough for its word and a 0 or 1.
constexpr std::size_t kKeptDirective = 64;

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f';
}

}  // namespace

void CLexer::Read(std::u16string_view line, CSink& sink) {
    ++line_;
    // A backslash at the end joins the next line to this one before anything
    // else is read, comments included.
    const bool joined = !line.empty() && line.back() == u'\\';
    if (joined) line.remove_suffix(1);
    // Once the sink stops, the rest of the line is dropped, but the line end below still runs
    // EndLine.
    for (std::size_t i = 0; i < line.size() && !sink.Stopped(); ++i) {
        const char16_t c = line[i];
        const char16_t next = i + 1 < line.size() ? line[i + 1] : u'\0';
        // A CR alone ends a line for a compiler too, though not for the reader.
        if (c == u'\r') {
            // Outside a block comment a CR closes the line as a line end does, directive included;
            // inside one, the comment goes on.
            if (lexing_ != Lexing::BlockComment) EndLine(sink);
            continue;
        }
        if (!IsBlank(c)) textSeen_ = true;
        switch (lexing_) {
            case Lexing::BlockComment:
                if (c == u'*' && next == u'/') lexing_ = Lexing::Code, ++i;
                continue;
            case Lexing::LineComment:
                continue;
            case Lexing::Literal: {
                // Literal characters in preprocessor lines or in lines left out reach neither the
                // sink nor the directive text.
                const bool compiled = !directive_ && Compiled();
                if (compiled) sink.Literal(c);
                // A backslash takes the next character with it, so an escaped quote does not end
                // the literal.
                if (c == u'\\' && i + 1 < line.size()) {
                    if (compiled) sink.Literal(next);
                    ++i;
                } else if (c == quote_) {
                    lexing_ = Lexing::Code;
                }
                continue;
            }
            case Lexing::Code:
                break;
        }
        if (c == u'/' && next == u'*') {
            lexing_ = Lexing::BlockComment;
            commentLine_ = line_;
            ++i;
            sink.Blank();  // a comment is a blank
            continue;
        }
        if (c == u'/' && next == u'/') {
            lexing_ = Lexing::LineComment;
            continue;
        }
        if (IsBlank(c)) {
            if (directive_) AppendDirective(u' ');
            sink.Blank();
            continue;
        }
        codeSeen_ = true;
        if (lineStart_ && c == u'#') directive_ = true;
        lineStart_ = false;
        if (c == u'"' || c == u'\'') {
            lexing_ = Lexing::Literal;
            quote_ = c;
        }
        if (directive_) {
            AppendDirective(c);
        } else if (Compiled()) {
            sink.Code(c);
        }
    }
    if (!joined) EndLine(sink);
}

void CLexer::EndLine(CSink& sink) {
    // A line comment or an unclosed literal ends with the line; a block comment goes on.
    if (lexing_ == Lexing::LineComment || lexing_ == Lexing::Literal) lexing_ = Lexing::Code;
    if (directive_) Directive();
    directive_ = false;
    directiveText_.clear();
    lineStart_ = true;
    sink.Blank();
}

void CLexer::AppendDirective(char16_t c) {
    if (directiveText_.size() < kKeptDirective) directiveText_ += c;
}

bool CLexer::Compiled() const {
    return std::all_of(conditions_.begin(), conditions_.end(),
                       [](const Condition& condition) { return condition.taken; });
}

void CLexer::Directive() {
    std::u16string_view text = directiveText_;
    // Drops every leading '#' and space, so "#  if 1" gives the word "if". A word ends at a space
    // or '(', so "#if(1)" is an unknown condition.
    text.remove_prefix(std::min(text.find_first_not_of(u"# "), text.size()));
    const std::size_t wordEnd = std::min(text.find_first_of(u" ("), text.size());
    const std::u16string_view word = text.substr(0, wordEnd);
    std::u16string_view rest = text.substr(wordEnd);
    rest.remove_prefix(std::min(rest.find_first_not_of(u' '), rest.size()));
    while (!rest.empty() && rest.back() == u' ') rest.remove_suffix(1);
    if (word == u"if" || word == u"ifdef" || word == u"ifndef") {
        const bool known = word == u"if" && (rest == u"0" || rest == u"1");
        // Any condition other than a bare 0 or 1 counts as taken, and so does its #else; #if 0
        // pushes known, not taken, none taken yet.
        conditions_.push_back({known, !known || rest == u"1", !known || rest == u"1"});
    } else if (conditions_.empty()) {
        return;
    } else if (word == u"else" || word == u"elif") {
        Condition& condition = conditions_.back();
        if (!condition.known) return;
        // A branch is compiled when no earlier one was; #elif's own condition
        // is not known.
        condition.taken = !condition.anyTaken;
        condition.anyTaken = true;
        // Trace: after #if 1, an #elif is not taken and stays known, so a later #else is not taken
        // either. After #if 0, an #elif is taken and becomes unknown, so a later #else is read as
        // well.
        if (word == u"elif") condition.known = !condition.taken;
    } else if (word == u"endif") {
        conditions_.pop_back();
    }
}

}  // namespace tarvik
