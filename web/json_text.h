// JSON as UTF-16 text, for what crosses into the page's script by name: a
// writer that puts commas and quotes where they belong. Strings are escaped
// as JSON wants (quotes, backslashes and control characters); every other
// UTF-16 unit stands as it is, as the script reads the text as UTF-16.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarvik::web {

class JsonText {
public:
    JsonText& Open() { return Begin(u'{'); }
    JsonText& Close() { return End(u'}'); }
    JsonText& OpenList() { return Begin(u'['); }
    JsonText& CloseList() { return End(u']'); }
    // The name of the next value in an object.
    JsonText& Key(std::u16string_view name) {
        String(name);
        text_ += u':';
        keyed_ = true;
        return *this;
    }
    JsonText& String(std::u16string_view value);
    JsonText& Number(std::size_t value);
    JsonText& Bool(bool value);
    JsonText& Null();

    const std::u16string& text() const { return text_; }

private:
    JsonText& Begin(char16_t bracket);
    JsonText& End(char16_t bracket);
    void Comma();

    std::u16string text_;
    bool first_ = true;   // nothing yet in the object or list just opened
    bool keyed_ = false;  // a key stands before the next value
};

}  // namespace tarvik::web
