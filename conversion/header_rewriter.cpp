#include "header_rewriter.h"

namespace tarvik {

namespace {

constexpr std::u16string_view kBrackets = u"[]";

}  // namespace

bool CHeaderRewriter::IsDeclaration(std::u16string_view line) {
    return line.find(kBrackets) != std::u16string_view::npos;
}

OutputTexts CHeaderRewriter::OnLine(std::u16string_view line) {
    const std::size_t brackets = line.find(kBrackets);
    if (brackets == std::u16string_view::npos) return {std::u16string(line) + u"\r\n"};

    // The declaration replaces the line up to its opening brace; values written
    // after that brace on the same line are kept behind the new declaration.
    std::u16string text = FormatArrayOpening(declarations_++);
    const std::size_t brace = line.find(u'{', brackets + kBrackets.size());
    if (brace != std::u16string_view::npos && brace + 1 < line.size()) {
        text.resize(text.size() - 2);  // the values continue the declaration's line
        text += line.substr(brace + 1);
        text += u"\r\n";
    }
    return {std::move(text)};
}

OutputTexts CHeaderRewriter::OnEnd() { return {}; }

}  // namespace tarvik
