/*
 * Maps each failed Outcome to the Japanese message a front end shows; Converted, and any value
 * without a case such as Count, gives an empty view.
 */
#include "failure.h"

namespace tarvik {

std::u16string_view FailureText(Outcome outcome) {
    switch (outcome) {
        case Outcome::Converted:
            break;
        case Outcome::InputNotOpened:
            return u"ファイルの読み込みに失敗しました";
        case Outcome::OutputNotCreated:
            return u"ファイルの作成に失敗しました";
        case Outcome::ReadFailed:
            return u"ファイルの読み込み中にエラーが発生しました";
        case Outcome::WriteFailed:
            return u"ファイルの書き込み中にエラーが発生しました";
    }
    return {};
}

}  // namespace tarvik
