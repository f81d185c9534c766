// Filling in the texts of tarvik's message tables.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "language.h"

namespace tarvik {

// One value for a message: a number or a text.
class MessageArg {
public:
    template <std::integral Number>
    MessageArg(Number number) : number_(static_cast<std::uint64_t>(number)), isNumber_(true) {}
    MessageArg(std::u16string_view text) : text_(text) {}
    MessageArg(const std::u16string& text) : text_(text) {}
    MessageArg(const char16_t* text) : text_(text) {}

    bool isNumber() const { return isNumber_; }
    std::uint64_t number() const { return number_; }
    std::u16string_view text() const { return text_; }

private:
    std::uint64_t number_ = 0;
    std::u16string_view text_;
    bool isNumber_ = false;
};

// Fills in a text: "{N}" stands for the N-th argument (a number in decimal
// digits), "{N|one|many}" for the N-th argument, a number, followed by a blank
// and the word for one or for several, and "{N:one|many}" for the word alone.
// "{{" is "{". The arguments must be as many as the text takes: anything else
// is a mistake in the program, and ends it with a message.
std::u16string FillIn(const Wording& wording, Language language,
                      std::initializer_list<MessageArg> args);
std::u16string FillIn(const Wording& wording, Language language, std::span<const MessageArg> args);

// Appends item to the list in the language's way, "a, b, c" in English and
// "a、b、c" in Japanese: the one separator of every list in tarvik's words.
void AppendToList(std::u16string& list, std::u16string_view item, Language language);

// value in decimal digits.
std::u16string Decimal(std::uint64_t value);
// "0x" and at least `width` upper-case hexadecimal digits.
std::u16string Hex(std::uint64_t value, std::size_t width);

}  // namespace tarvik
