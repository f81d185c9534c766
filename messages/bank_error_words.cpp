/*
 * Turns each alternative of a BankError into a sentence in the caller's language. BankErrorWords
 * passes a Words visitor to std::visit, and Words has one call operator per alternative. Each
 * operator picks a Wording and fills its placeholders through Say, which forwards to FillIn with
 * the stored language. The visitor also keeps the caller's name shower, used to name where a
 * conflicting byte was first given. It keeps a page flag too, which swaps advice about
 * command-line options for advice about dropping files. MissingEndWords takes its text from the
 * warning table, while MissingEndRefusalWords has its own wording for a refused write to the chip.
 */
#include "bank_error_words.h"

#include <algorithm>
#include <variant>

#include "message_format.h"
#include "number_words.h"
#include "outcome_words.h"
#include "shown_text.h"
#include "text.h"
#include "warning_table.h"

namespace tarvik {

namespace {

namespace be = bank_error;

constexpr Wording kUnknownFileKind{
    u"not .hex, .bin or .h: a bank is read from Intel HEX files, raw images and C headers",
    u".hex、.bin、.hのどれでもありません: バンクはIntel HEXファイル、生のイメージ、Cヘッダーから"
    u"読みます"};
constexpr Wording kNotARecord{u"not a record: a record begins with ':'",
                              u"レコードではありません: レコードは':'で始まります"};
// {0} is the offending character and {1} its column; the Japanese text names the column first,
// which works because placeholders are picked by index, not by order.
constexpr Wording kBadCharacter{u"not a record: '{0}' in column {1} is no hexadecimal digit",
                                u"レコードではありません: {1}桁目の'{0}'は16進数字ではありません"};
constexpr Wording kOddDigitCount{u"not a record: the digits do not make whole bytes",
                                 u"レコードではありません: 数字の数がバイトの区切りに合いません"};
constexpr Wording kTooShort{
    u"not a record: too short for a byte count, an address, a type and a checksum",
    u"レコードではありません: バイト数、アドレス、タイプ、チェックサムに足りない長さです"};
constexpr Wording kCountMismatch{
    u"not a record: its byte count says {0|data byte|data bytes}, but it holds {1}",
    u"レコードではありません: バイト数は{0}ですが、データバイトは{1}個あります"};
constexpr Wording kLineTooLong{u"not a record: the line is longer than any record",
                               u"レコードではありません: どのレコードよりも長い行です"};
constexpr Wording kBadAddressRecord{
    u"extended address record with {0|data byte|data bytes}: it takes exactly 2",
    u"拡張アドレスレコードのデータバイトが{0}個です: ちょうど2個でなければなりません"};
constexpr Wording kRecordAfterEnd{
    u"record after the end-of-file record at line {0}, as when files are joined into one: "
    u"give --bank the files one by one",
    u"{0}行目のファイル終了レコードの後のレコードです（ファイルを1つにつなげたときのように）: "
    u"ファイルを1つずつ--bankに渡してください"};
// {0} is the file's last line, taken from MissingEndRecord.lastLine in MissingEndRefusalWords.
constexpr Wording kMissingEndRefused{
    u"no end-of-file record (:00000001FF) after line {0}, its last: the file was probably cut "
    u"short, so nothing is written to the chip; give the whole file",
    u"最後の行（{0}行目）の後にファイル終了レコード（:00000001FF）がありません: ファイルが"
    u"途中で切れているようなので、チップには何も書き込みません。ファイル全体を渡してください"};
constexpr Wording kBadChecksum{u"checksum {0}, but the record's bytes need {1}",
                               u"チェックサムは{0}ですが、レコードのバイトに合うのは{1}です"};
constexpr Wording kUnknownType{u"record type {0} is unknown",
                               u"レコードタイプ{0}は知らないタイプです"};
constexpr Wording kBeyondBank{u"data at address {0} lies beyond the {1} bytes of the bank",
                              u"アドレス{0}のデータはバンクの{1}バイトの外にあります"};
constexpr Wording kTooLarge{u"{0|byte does|bytes do} not fit the {1} bytes there is room for",
                            u"{0}バイトは、入る余地の{1}バイトに収まりません"};
constexpr Wording kSourceTooLarge{u"larger than any bank source ({0} MiB)",
                                  u"バンクの入力としては大きすぎます（{0} MiB）"};
// The same on the page, which places a file by dropping it.
constexpr Wording kRecordAfterEndPage{
    u"record after the end-of-file record at line {0}, as when files are joined into one: "
    u"drop the files one by one",
    u"{0}行目のファイル終了レコードの後のレコードです（ファイルを1つにつなげたときのように）: "
    u"ファイルを1つずつドロップしてください"};
// It takes the same four arguments as kSpansPrograms, so one argument list serves both; this page
// text leaves out {0}, the slot number.
constexpr Wording kSpansProgramsPage{
    u"a slot takes one program, but the data spans {1} to {2}, more than one {3}-byte block; "
    u"drop it anywhere to place it by its addresses",
    u"スロットには1つのプログラムが入りますが、データは{1}から{2}にわたり、{3}バイトの"
    u"ブロック1つを超えます。アドレスどおりに置くにはスロット以外の場所にドロップしてください"};
constexpr Wording kSpansPrograms{
    u"--slot {0} takes one program, but the data spans {1} to {2}, more than one {3}-byte "
    u"block",
    u"--slot {0}は1つのプログラムを置きますが、データは{1}から{2}にわたり、{3}バイトの"
    u"ブロック1つを超えます"};
// {0} is the address, {1} the byte now given, {2} the byte given earlier and {3} where that was,
// as PlaceWords writes it.
constexpr Wording kConflict{u"data byte {1} at address {0} differs from {2}, given at {3}",
                            u"アドレス{0}のデータバイト{1}は、{3}で与えた{2}と違います"};
constexpr Wording kNoData{u"holds no program data", u"プログラムのデータがありません"};
constexpr Wording kNoProgram{u"holds no data for program {0}",
                             u"プログラム{0}のデータがありません"};
constexpr Wording kArraySize{u"an array of {0|byte|bytes}: a program is {1} bytes",
                             u"{0}バイトの配列です: プログラムは{1}バイトです"};
// {0} and {1} are words, not numbers, built by OrdinalWord and CountWord in the TooManyArrays
// operator.
constexpr Wording kTooManyArrays{u"a {0} array: a bank holds {1} programs",
                                 u"{0}つ目の配列です: バンクに入るプログラムは{1}つです"};
constexpr Wording kNotAByte{
    u"'{0}' stands where a byte belongs: a value from 0 to 255, as 0x1F or 31",
    u"バイトの値があるべき所に'{0}'があります: 0から255の値を0x1Fや31の形で書きます"};
constexpr Wording kUnclosedArray{
    u"the array declared here is not closed before the end of the file",
    u"ここで宣言した配列が、ファイルの終わりまでに閉じられていません"};
constexpr Wording kUnclosedComment{
    u"the comment begun here is not closed before the end of the file",
    u"ここで始まるコメントが、ファイルの終わりまでに閉じられていません"};

constexpr Wording kNotAssembled{u"{0|error|errors} in the FV-1 source",
                                u"FV-1のソースにエラーが{0}個あります"};
constexpr Wording kNoSlotFree{
    u"no slot is free for this FV-1 source: the other files fill all {0}",
    u"このFV-1ソースを置く空きスロットがありません: ほかのファイルが{0}つすべてを埋めています"};

// std::visit needs an operator that accepts every BankError alternative, so adding an alternative
// without an operator here stops the build.
class Words {
public:
    // Only FrontEnd::Page sets page_; every other front end gets the command-line advice.
    Words(Language language, const NameShower& showName, FrontEnd front)
        : language_(language), showName_(showName), page_(front == FrontEnd::Page) {}

    std::u16string operator()(const be::UnknownFileKind&) const { return Say(kUnknownFileKind); }
    std::u16string operator()(const be::NotOpened& e) const {
        // NotOpened and ReadFailed reuse the shared outcome wording with the system cause, so
        // these failures read the same as other input failures.
        return FailureWords(Outcome::InputNotOpened, e.cause, language_);
    }
    std::u16string operator()(const be::ReadFailed& e) const {
        return FailureWords(Outcome::ReadFailed, e.cause, language_);
    }
    std::u16string operator()(const be::NotARecord&) const { return Say(kNotARecord); }
    std::u16string operator()(const be::BadCharacter& e) const {
        // A HEX file's characters are its bytes.
        const char16_t byte = EscapedByte(static_cast<unsigned char>(e.character));
        return Say(kBadCharacter, {Escaped(std::u16string(1, byte)), e.column});
    }
    std::u16string operator()(const be::OddDigitCount&) const { return Say(kOddDigitCount); }
    std::u16string operator()(const be::TooShort&) const { return Say(kTooShort); }
    std::u16string operator()(const be::CountMismatch& e) const {
        return Say(kCountMismatch, {e.count, e.held});
    }
    std::u16string operator()(const be::LineTooLong&) const { return Say(kLineTooLong); }
    std::u16string operator()(const be::BadAddressRecord& e) const {
        return Say(kBadAddressRecord, {e.dataBytes});
    }
    std::u16string operator()(const be::RecordAfterEnd& e) const {
        // Only the advice differs between the two wordings; both name the line of the end-of-file
        // record in {0}.
        return Say(page_ ? kRecordAfterEndPage : kRecordAfterEnd, {e.endLine});
    }
    std::u16string operator()(const be::BadChecksum& e) const {
        // Both bytes are written as two hexadecimal digits. The record's checksum comes first and
        // the one its bytes need comes second.
        return Say(kBadChecksum, {Hex(e.checksum, 2), Hex(e.expected, 2)});
    }
    std::u16string operator()(const be::UnknownType& e) const {
        return Say(kUnknownType, {Hex(e.type, 2)});
    }
    std::u16string operator()(const be::BeyondBank& e) const {
        // The address is written in four hexadecimal digits, while the bank size kBankBytes is
        // passed as a number.
        return Say(kBeyondBank, {Hex(e.address, 4), kBankBytes});
    }
    std::u16string operator()(const be::TooLarge& e) const {
        return Say(kTooLarge, {e.size, e.room});
    }
    std::u16string operator()(const be::SourceTooLarge& e) const {
        // Integer division turns the byte limit into whole MiB, so 16777216 gives 16 and a limit
        // that is not a whole MiB rounds down.
        return Say(kSourceTooLarge, {e.limit / (1024 * 1024)});
    }
    std::u16string operator()(const be::SpansPrograms& e) const {
        return Say(page_ ? kSpansProgramsPage : kSpansPrograms,
                   {e.slot, Hex(e.low, 4), Hex(e.high, 4), kProgramBytes});
    }
    std::u16string operator()(const be::Conflict& e) const {
        // The earlier place goes through PlaceWords with the same shower, so it reads "FILE:LINE"
        // just as the front end shows files elsewhere.
        return Say(kConflict, {Hex(e.address, 4), Hex(e.byte, 2), Hex(e.earlier, 2),
                               PlaceWords(e.at, showName_)});
    }
    std::u16string operator()(const be::NoData&) const { return Say(kNoData); }
    std::u16string operator()(const be::NoProgram& e) const { return Say(kNoProgram, {e.program}); }
    std::u16string operator()(const be::ArraySize& e) const {
        return Say(kArraySize, {e.bytes, kProgramBytes});
    }
    std::u16string operator()(const be::TooManyArrays&) const {
        // The TooManyArrays fields are not read. The array that is refused is always the one after
        // the last program a bank holds, so the ordinal is kProgramsPerBank + 1.
        return Say(kTooManyArrays, {OrdinalWord(kProgramsPerBank + 1, language_),
                                    CountWord(kProgramsPerBank, language_)});
    }
    std::u16string operator()(const be::NotAByte& e) const {
        return Say(kNotAByte, {Escaped(e.value)});
    }
    std::u16string operator()(const be::UnclosedArray&) const { return Say(kUnclosedArray); }
    std::u16string operator()(const be::UnclosedComment&) const { return Say(kUnclosedComment); }
    std::u16string operator()(const be::NotAssembled& e) const {
        // Only diagnostics of Error severity are counted, so warnings in the same list do not
        // raise the number.
        const auto errors = std::count_if(
            e.diagnostics.begin(), e.diagnostics.end(), [](const assembling::Diagnostic& d) {
                return d.severity == assembling::Severity::Error;
            });
        // std::count_if returns a signed difference type; the cast gives MessageArg the unsigned
        // size the other counts use.
        return Say(kNotAssembled, {static_cast<std::size_t>(errors)});
    }
    std::u16string operator()(const be::NoSlotFree&) const {
        // Passed as a number here, while TooManyArrays gives the same constant as a count word.
        return Say(kNoSlotFree, {kProgramsPerBank});
    }

private:
    // The empty default lets wordings without placeholders be said with one argument.
    std::u16string Say(const Wording& wording, std::initializer_list<MessageArg> args = {}) const {
        return FillIn(wording, language_, args);
    }

    Language language_;
    // A reference, not a copy. The caller's NameShower must outlive the visitor, which holds
    // because BankErrorWords builds the visitor and uses it within one call.
    const NameShower& showName_;
    bool page_;
};

}  // namespace

std::u16string BankErrorWords(const BankError& error, Language language, const NameShower& showName,
                              FrontEnd front) {
    // A fresh visitor for each call, carrying this call's language, shower and front end.
    return std::visit(Words(language, showName, front), error);
}

std::u16string MissingEndWords(const MissingEndRecord& missing, Language language) {
    // The words of the plain conversion's warning.
    return FillIn(WarningOf(WarningKind::NoEndRecord).text, language, {missing.lastLine});
}

std::u16string MissingEndRefusalWords(const MissingEndRecord& missing, Language language) {
    return FillIn(kMissingEndRefused, language, {missing.lastLine});
}

std::u16string PlaceWords(const BankPlace& place, const NameShower& showName) {
    std::u16string words = showName(place.file);
    if (place.line != 0) words += u':' + Decimal(place.line);
    return words;
}

}  // namespace tarvik
