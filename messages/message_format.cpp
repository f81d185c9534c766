/*
 * Turns numbers into digit strings and fills the fields of a Wording with arguments. Both FillIn
 * overloads end in the span version, which checks the argument count against the wording's arity,
 * then walks the chosen language's pattern, copying text up to each '{' and replacing the field it
 * opens. Decimal and Hex build their digits from the least significant end by inserting at the
 * front.
 */
#include "message_format.h"

#include <cstdio>
#include <cstdlib>

namespace tarvik {

std::u16string Decimal(std::uint64_t value) {
    std::u16string digits;
    do {
        // do-while rather than while, so that zero still yields one digit, "0".
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
        value /= 10;
    } while (value != 0);
    return digits;
}

std::u16string Hex(std::uint64_t value, std::size_t width) {
    std::u16string digits;
    do {
        digits.insert(digits.begin(), u"0123456789ABCDEF"[value % 16]);
        value /= 16;
    } while (value != 0);
    // Padding only lengthens: Hex(0x12345, 4) keeps all five digits, 0x12345.
    if (digits.size() < width) digits.insert(0, width - digits.size(), u'0');
    return u"0x" + digits;
}

std::u16string FillIn(const Wording& wording, Language language,
                      std::initializer_list<MessageArg> args) {
    return FillIn(wording, language, std::span<const MessageArg>(args.begin(), args.size()));
}

std::u16string FillIn(const Wording& wording, Language language, std::span<const MessageArg> args) {
    // A wrong count is a mistake in the calling code, not in the input, so the program ends with a
    // message rather than returning a text with holes.
    if (args.size() != wording.arity) {
        std::fprintf(stderr, "tarvik: a message takes %zu arguments, but was given %zu\n",
                     wording.arity, args.size());
        std::abort();
    }
    std::u16string_view pattern = wording.In(language);
    std::u16string out;
    out.reserve(pattern.size() + 32);
    while (!pattern.empty()) {
        const std::size_t open = pattern.find(u'{');
        // With no '{' left, open is npos and substr copies the rest of the pattern.
        out += pattern.substr(0, open);
        if (open == std::u16string_view::npos) break;
        if (pattern.substr(open).starts_with(u"{{")) {
            out += u'{';
            pattern.remove_prefix(open + 2);
            continue;
        }
        const std::size_t close = pattern.find(u'}', open);
        const std::u16string_view field = pattern.substr(open + 1, close - open - 1);
        // A field with no '}' takes the rest of the pattern with it.
        pattern.remove_prefix(close == std::u16string_view::npos ? pattern.size() : close + 1);

        // Only one digit is read, so fields run from 0 to 9, the same as Arity counts them.
        const std::size_t index = static_cast<std::size_t>(field[0] - u'0');
        const MessageArg& arg = args[index];
        const bool wordOnly = field.size() > 1 && field[1] == u':';
        if (!wordOnly) out += arg.isNumber() ? Decimal(arg.number()) : std::u16string(arg.text());
        if (field.size() == 1) continue;
        const std::u16string_view forms = field.substr(2);
        const std::size_t second = forms.find(u'|');
        if (!wordOnly) out += u' ';
        // "{0|file|files}" with 3 gives "3 files" and "{0:is|are}" with 1 gives "is"; a text
        // argument reads as number 0 and so takes the second form.
        out += arg.number() == 1 ? forms.substr(0, second) : forms.substr(second + 1);
    }
    return out;
}

void AppendToList(std::u16string& list, std::u16string_view item, Language language) {
    constexpr Wording kSeparator{u", ", u"、"};
    // The separator goes only before the second and later items, so a single item is returned as
    // it is.
    if (!list.empty()) list += kSeparator.In(language);
    list += item;
}

}  // namespace tarvik
