/*
 * Maps each Failure to the Japanese message shown to the user, and any value outside the four
 * cases to an empty text.
 */
#include "failure.h"

namespace tarvik {

std::u16string_view FailureText(Failure failure) {
    switch (failure) {
        case Failure::OpenInput:
            return u"ファイルの読み込みに失敗しました";
        case Failure::CreateOutput:
            return u"ファイルの作成に失敗しました";
        case Failure::ReadInput:
            return u"ファイルの読み込み中にエラーが発生しました";
        case Failure::WriteOutput:
            return u"ファイルの書き込み中にエラーが発生しました";
    }
    return {};
}

}  // namespace tarvik
