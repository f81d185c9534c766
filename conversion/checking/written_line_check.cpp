/*
 * Splits the header's written output back into lines, keeping the text and the bytes it was
 * encoded to side by side, and judges how each line ends. OnWrite may get a line in pieces;
 * whatever has no newline yet waits in pendingText_ and pendingBytes_ until a later call ends it
 * or TakeBack drops it. A line whose last non-blank byte is a backslash is reported unless the
 * text itself ends in one. Encoding the last character again then shows whether the character
 * itself is written as that byte or the byte is the second of a double-byte character.
 */
#include "written_line_check.h"

#include "text.h"

namespace tarvik {

namespace {

template <class Char>
std::basic_string_view<Char> WithoutTrailingBlanks(std::basic_string_view<Char> line) {
    // CR counts as a blank, so a line ending in CR LF is judged by what comes before the CR.
    while (!line.empty() &&
           (line.back() == Char('\r') || line.back() == Char(' ') || line.back() == Char('\t'))) {
        line.remove_suffix(1);
    }
    return line;
}

// Calls onLine(text, bytes) for every line the two pieces end, joined with
// what is pending from earlier pieces; keeps the rest pending.
template <class OnLine>
void SplitLines(std::u16string_view text, std::string_view bytes, std::u16string& pendingText,
                std::string& pendingBytes, OnLine onLine) {
    for (;;) {
        const std::size_t textEnd = text.find(u'\n');
        const std::size_t byteEnd = bytes.find('\n');
        // A line is handled only once both views have reached its newline; if either has none
        // left, the rest of both stays pending.
        if (textEnd == std::u16string_view::npos || byteEnd == std::string_view::npos) break;
        // With nothing pending, the line is passed on as views into the input, without copying.
        if (pendingText.empty() && pendingBytes.empty()) {
            onLine(text.substr(0, textEnd), bytes.substr(0, byteEnd));
        } else {
            pendingText.append(text.substr(0, textEnd));
            pendingBytes.append(bytes.substr(0, byteEnd));
            onLine(std::u16string_view(pendingText), std::string_view(pendingBytes));
            pendingText.clear();
            pendingBytes.clear();
        }
        text.remove_prefix(textEnd + 1);
        bytes.remove_prefix(byteEnd + 1);
    }
    pendingText.append(text);
    pendingBytes.append(bytes);
    // Only a line's end is judged: of a line written in pieces, the last
    // characters are enough (unless blanks longer than that end it).
    constexpr std::size_t kKept = 64;
    // Trimming starts only past 256 and cuts down to 64, so erase runs rarely; for example, 300
    // pending characters become their last 64.
    if (pendingText.size() > 4 * kKept) pendingText.erase(0, pendingText.size() - kKept);
    if (pendingBytes.size() > 4 * kKept) pendingBytes.erase(0, pendingBytes.size() - kKept);
}

}  // namespace

void WrittenLineCheck::OnWrite(std::u16string_view text, std::string_view bytes, std::size_t line) {
    SplitLines(text, bytes, pendingText_, pendingBytes_,
               [&](std::u16string_view lineText, std::string_view lineBytes) {
                   CheckLine(lineText, lineBytes, line);
               });
}

void WrittenLineCheck::CheckLine(std::u16string_view text, std::string_view bytes,
                                 std::size_t line) {
    bytes = WithoutTrailingBlanks(bytes);
    // The question mark is escaped so that this source's own compiler does not read a trigraph.
    // Its last byte is a slash, so the backslash test below would miss it.
    if (bytes.ends_with("?\?/")) {
        log_.Add(WarningKind::Trigraph, line);
        return;
    }
    if (bytes.empty() || bytes.back() != '\\') return;
    text = WithoutTrailingBlanks(text);
    if (text.empty() || text.back() == u'\\') return;  // a backslash the text has
    // Only the last character is encoded again, to learn how many bytes the code page gives it.
    const std::u16string_view last = text.substr(text.size() - LastCharacterLength(text));
    encoder_.Encode(last, character_);
    // One byte means the character itself is written as 0x5C. Otherwise 0x5C is its trailing byte,
    // and the byte before it is the lead byte that gets reported.
    if (character_.size() == 1) {
        log_.Add(WarningKind::BackslashCharacter, line, {Character{std::u16string(last)}});
    } else {
        const auto lead = static_cast<unsigned char>(character_[character_.size() - 2]);
        log_.Add(WarningKind::BackslashDoubleByte, line, {ByteValue{lead}});
    }
}

}  // namespace tarvik
