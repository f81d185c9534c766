/*
 * Rewrites a header line by line. Lines without "[]" are copied with CR LF, and lines with it are
 * replaced up to their "{" by the next numbered PROGMEM declaration. A line too long to hold
 * arrives as pieces through OnPiece and ends with OnLine. Long carries the progress across those
 * calls, and lineMark_ records where the line's output began, so copied text can be taken back
 * once "[]" turns up. A "[" at the end of a piece is held in bracket_, since its "]" may begin the
 * next piece.
 */
#include "header_rewriter.h"

#include "find_unit.h"
#include "header_format.h"

namespace tarvik {

namespace {

constexpr std::u16string_view kBrackets = u"[]";

// Where "[]" first stands in the line, or npos.
std::size_t FindBrackets(std::u16string_view line) {
    for (std::size_t open = FindUnit(line, u'['); open != std::u16string_view::npos;
         open = FindUnit(line, u'[', open + 1)) {
        // Only a "[" directly followed by "]" counts, so "[8]" is passed over and the search goes
        // on after it.
        if (open + 1 < line.size() && line[open + 1] == u']') return open;
    }
    return std::u16string_view::npos;
}

}  // namespace

void CHeaderRewriter::OnLine(std::u16string_view line, TextSink& out) {
    // The last piece of a long line goes through Take with its line end, and the next line then
    // starts afresh.
    if (long_ != Long::None) {
        Take(line, true, out);
        long_ = Long::None;
        return;
    }
    const std::size_t brackets = FindBrackets(line);
    const bool declaration = brackets != std::u16string_view::npos;
    if (observer()) observer()->OnHeaderLine(declaration);
    if (!declaration) {
        text_.assign(line).append(header_format::kLineEnd);
        out.Write(text_);
        return;
    }

    // The declaration replaces the line up to its opening brace; values written
    // after that brace on the same line are kept behind the new declaration.
    text_ = header_format::Declaration(declarations_++);
    // The brace is sought only after the brackets, so a "{" standing before "[]" is ignored.
    const std::size_t brace = line.find(u'{', brackets + kBrackets.size());
    // For "x[] = {0x01," the declaration loses its CR LF and "0x01," follows it on the same line.
    // A brace that ends the line leaves the declaration as it is.
    if (brace != std::u16string_view::npos && brace + 1 < line.size()) {
        // The values continue the declaration's line.
        text_.resize(text_.size() - header_format::kLineEnd.size());
        text_.append(line.substr(brace + 1)).append(header_format::kLineEnd);
    }
    out.Write(text_);
}

void CHeaderRewriter::OnPiece(std::u16string_view piece, TextSink& out) {
    if (long_ == Long::None) {
        long_ = Long::Copying;
        // The mark is taken before anything of the line is written, so a later "[]" can remove all
        // of it.
        lineMark_ = out.Mark();
    }
    Take(piece, false, out);
}

void CHeaderRewriter::Declare(bool withLineEnd, TextSink& out) {
    text_ = header_format::Declaration(declarations_++);
    // Without its line end, the declaration can be continued by values that follow on the same
    // line.
    if (!withLineEnd) text_.resize(text_.size() - header_format::kLineEnd.size());
    out.Write(text_);
}

void CHeaderRewriter::Take(std::u16string_view text, bool ends, TextSink& out) {
    if (long_ == Long::Copying) {
        std::size_t brackets = std::u16string_view::npos;
        // A held "[" and a "]" at the start of this text together make "[]" split across two
        // pieces.
        if (bracket_ && !text.empty() && text.front() == u']') {
            brackets = 0;  // "[" ended the piece before
            text.remove_prefix(1);
        } else {
            // The held "[" turned out not to open "[]", so it is written now, ahead of this text.
            if (bracket_) out.Write(u"[");
            bracket_ = false;
            brackets = FindBrackets(text);
            if (brackets != std::u16string_view::npos)
                text.remove_prefix(brackets + kBrackets.size());
        }
        bracket_ = false;
        if (brackets != std::u16string_view::npos) {
            // A declaration after all: what was copied of it goes.
            out.TakeBackTo(lineMark_);
            if (observer()) observer()->OnHeaderLine(true);
            long_ = Long::Dropping;
        } else if (!ends) {
            // A trailing "[" is held back rather than written, since the "]" that would complete
            // "[]" may begin the next piece.
            bracket_ = !text.empty() && text.back() == u'[';
            if (bracket_) text.remove_suffix(1);
            out.Write(text);
            return;
        } else {
            // The line ended without "[]", and only now that its end is known is it reported as a
            // plain line.
            if (observer()) observer()->OnHeaderLine(false);
            text_.assign(text).append(header_format::kLineEnd);
            out.Write(text_);
            return;
        }
    }
    if (long_ == Long::Dropping) {
        // The text up to a "{" is dropped. A line that ends without one still gets its
        // declaration, with a line end.
        const std::size_t brace = text.find(u'{');
        if (brace == std::u16string_view::npos) {
            if (ends) Declare(true, out);
            return;
        }
        text.remove_prefix(brace + 1);
        long_ = Long::Braced;
    }
    if (long_ == Long::Braced) {
        // Nothing follows the "{" yet, so the declaration waits until later text decides whether
        // it keeps its line end.
        if (text.empty()) {
            if (ends) Declare(true, out);
            return;
        }
        Declare(false, out);  // the values continue the declaration's line
        long_ = Long::Tail;
    }
    // From here on, in Tail as well, text is written as it stands, with the line end added after
    // the last piece.
    if (ends) {
        text_.assign(text).append(header_format::kLineEnd);
        out.Write(text_);
    } else {
        out.Write(text);
    }
}

// Nothing is written at the end, because each line was already written or rewritten as it came.
void CHeaderRewriter::OnEnd(TextSink&) {}

}  // namespace tarvik
