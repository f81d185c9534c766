#include "header_rewriter.h"

#include "find_unit.h"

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

bool CHeaderRewriter::IsDeclaration(std::u16string_view line) {
    return FindBrackets(line) != std::u16string_view::npos;
}

OutputTexts CHeaderRewriter::OnLine(std::u16string_view line) {
    const std::size_t brackets = FindBrackets(line);
    OutputTexts texts(1);  // built in place: a braced list would copy the text
    std::u16string& text = texts.front();
    if (brackets == std::u16string_view::npos) {
        text.reserve(line.size() + 2);
        text.append(line).append(u"\r\n");
        return texts;
    }

    // The declaration replaces the line up to its opening brace; values written
    // after that brace on the same line are kept behind the new declaration.
    text = FormatArrayOpening(declarations_++);
    const std::size_t brace = line.find(u'{', brackets + kBrackets.size());
    if (brace != std::u16string_view::npos && brace + 1 < line.size()) {
        text.resize(text.size() - 2);  // the values continue the declaration's line
        text += line.substr(brace + 1);
        text += u"\r\n";
    }
    return texts;
}

OutputTexts CHeaderRewriter::OnEnd() {
    return {};
}

}  // namespace tarvik
