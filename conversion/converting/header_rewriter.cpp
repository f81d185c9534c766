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
        if (open + 1 < line.size() && line[open + 1] == u']') return open;
    }
    return std::u16string_view::npos;
}

}  // namespace

void CHeaderRewriter::OnLine(std::u16string_view line, TextSink& out) {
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
    const std::size_t brace = line.find(u'{', brackets + kBrackets.size());
    if (brace != std::u16string_view::npos && brace + 1 < line.size()) {
        // The values continue the declaration's line.
        text_.resize(text_.size() - header_format::kLineEnd.size());
        text_.append(line.substr(brace + 1)).append(header_format::kLineEnd);
    }
    out.Write(text_);
}

void CHeaderRewriter::OnEnd(TextSink&) {}

}  // namespace tarvik
