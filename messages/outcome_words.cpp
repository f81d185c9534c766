/*
 * Keeps two tables of English and Japanese words, one per Outcome and one per Cause code, each
 * checked at compile time to hold one row per code in code order. OutcomeWords and CauseWords
 * index those tables directly by code, and FailureWords joins their two results into the form
 * messages print.
 */
#include "outcome_words.h"

#include <array>
#include <cstddef>

#include "keyed_table.h"
#include "message_format.h"

namespace tarvik {

namespace {

// Rows must follow the enum's order exactly; the static_assert below stops the build if one is
// missing, extra or moved.
constexpr std::array<Row<Outcome>, static_cast<std::size_t>(Outcome::Count)> kOutcomes{{
    {Outcome::Converted, {u"converted", u"変換しました"}},
    {Outcome::InputNotOpened, {u"failed to read the file", u"ファイルの読み込みに失敗しました"}},
    {Outcome::OutputNotCreated, {u"failed to create the file", u"ファイルの作成に失敗しました"}},
    {Outcome::ReadFailed,
     {u"error while reading the file", u"ファイルの読み込み中にエラーが発生しました"}},
    {Outcome::WriteFailed,
     {u"error while writing the file", u"ファイルの書き込み中にエラーが発生しました"}},
}};
static_assert(IndexedByCode(kOutcomes), "one row for every outcome, in the order of the codes");

using Code = Cause::Code;
constexpr std::array<Row<Code>, static_cast<std::size_t>(Code::Count)> kCauses{{
    {Code::None, {u"no cause", u"原因なし"}},
    // Where the system has no words of its own for its number.
    {Code::System, {u"system error {0}", u"システムエラー{0}"}},
    {Code::BigEndianText,
     {u"UTF-16 big-endian text is not supported",
      u"UTF-16ビッグエンディアンのテキストには対応していません"}},
    {Code::OutputIsInput,
     {u"the output is the input file itself", u"出力先が入力ファイルそのものです"}},
    {Code::OutputBusy,
     {u"the file is being written by another process",
      u"このファイルはほかのプロセスが書き込み中です"}},
    {Code::NoTakingBack,
     {u"a line of the input is longer than any header's, holds '[]' far into it, and the "
      u"output, no plain file, cannot take back what was copied of it",
      u"入力の行がどのヘッダーの行よりも長く、そのずっと先に'[]'があり、通常のファイルでない"
      u"出力は、その行の書き出した部分を取り消せません"}},
}};
static_assert(IndexedByCode(kCauses), "one row for every cause, in the order of the codes");

}  // namespace

std::u16string_view OutcomeWords(Outcome outcome, Language language) {
    // Indexed directly by the code, so outcome must be a real enumerator below Count.
    return kOutcomes[static_cast<std::size_t>(outcome)].words.In(language);
}

std::u16string CauseWords(const Cause& cause, Language language) {
    switch (cause.code) {
        case Code::None:
            // Empty here tells FailureWords to add no brackets.
            return {};
        case Code::System:
            // The system's own wording is used when it gave one; only otherwise is its number
            // shown, e.g. "system error 5".
            if (!cause.systemText.empty()) return cause.systemText;
            return FillIn(kCauses[static_cast<std::size_t>(Code::System)].words, language,
                          {cause.systemCode});
        default:
            // Every other cause takes no arguments, so a field added to one of those rows would
            // end the program at this call.
            return FillIn(kCauses[static_cast<std::size_t>(cause.code)].words, language, {});
    }
}

std::u16string FailureWords(Outcome outcome, const Cause& cause, Language language) {
    std::u16string text(OutcomeWords(outcome, language));
    const std::u16string why = CauseWords(cause, language);
    // With no cause the outcome stands alone: ReadFailed gives just "error while reading the
    // file".
    if (!why.empty()) text += u" (" + why + u")";
    return text;
}

}  // namespace tarvik
