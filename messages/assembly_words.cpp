/*
 * Turns assembler diagnostics into English or Japanese text. A table keyed by diagnostic code
 * holds each message's wording in both languages, with numbered placeholders such as {0} and
 * plural forms such as {1|word|words}. ValueText turns each value a diagnostic carries into a
 * message argument and owns any text it builds until the message is filled in. FormatWords names
 * an operand's format, and DiagnosticLine puts the file, line, column and severity label in front
 * of the filled-in words.
 */
#include "assembly_words.h"

#include <array>
#include <memory>
#include <vector>

#include "decimal.h"
#include "keyed_table.h"
#include "message_format.h"
#include "shown_text.h"

namespace tarvik {

namespace {

using assembling::DiagnosticCode;
using Code = DiagnosticCode;
using listing::instruction_set::Kind;

// The severity labels DiagnosticLine puts before the words, English first and Japanese second.
constexpr Wording kErrorLabel{u"error", u"エラー"};
constexpr Wording kWarningLabel{u"warning", u"警告"};

// Keyed by DiagnosticCode: a row out of its place does not compile.
constexpr std::array<Row<Code>, assembling::kDiagnosticCodes> kWords{{
    {Code::UnexpectedCharacter, {u"'{0}' cannot stand here", u"ここに'{0}'は置けません"}},
    {Code::Directive,
     {u"'{0}' is no FV-1 statement: a source holds instructions, targets, EQU and MEM, and no "
      u"directives",
      u"'{0}'はFV-1の文ではありません: ソースに書けるのは命令、ターゲット、EQU、MEMだけで、"
      u"ディレクティブはありません"}},
    {Code::BadNumber, {u"'{0}' is not a number", u"'{0}'は数ではありません"}},
    {Code::PointNumber,
     {u"'{0}' is no number under asfv1's rules (.asm); write {1}",
      u"'{0}'はasfv1の規則（.asm）では数になりません: {1}と書きます"}},
    {Code::SingleShift,
     {u"'{0}' is no operator under asfv1's rules (.asm); a shift is written '{0}{0}'",
      u"'{0}'はasfv1の規則（.asm）では演算子になりません: シフトは'{0}{0}'と書きます"}},
    {Code::LongLine,
     {u"the line holds more than {0} names, numbers and signs; no FV-1 statement needs as many",
      u"この行には名前・数・記号が{0}個より多くあります: これほど必要なFV-1の文はありません"}},
    {Code::UnknownInstruction, {u"unknown instruction '{0}'", u"'{0}'という命令はありません"}},
    {Code::Unexpected, {u"'{0}' follows a complete statement", u"完結した文の後に'{0}'があります"}},
    {Code::NameIsInstruction,
     {u"'{0}' is an instruction and cannot be a name", u"'{0}'は命令なので名前にできません"}},
    {Code::RawIsInstruction,
     {u"RAW is an instruction under asfv1's rules (.asm) and cannot be a name; SpinASM's rules "
      u"(.spn, --dialect spinasm) take it as a name",
      u"asfv1の規則（.asm）ではRAWは命令なので名前にできません。SpinASMの規則（.spn、"
      u"--dialect spinasm）では名前になります"}},
    {Code::ReservedName,
     {u"'{0}' is reserved and cannot be a name", u"'{0}'は予約語なので名前にできません"}},
    {Code::NameExpected, {u"{0} needs a name", u"{0}には名前が必要です"}},
    {Code::ChoType,
     {u"CHO's type is RDA, SOF or RDAL, not '{0}'",
      u"CHOの種類はRDA、SOF、RDALのどれかで、'{0}'ではありません"}},
    {Code::CommaExpected, {u"{0}: ',' expected after the {1}", u"{0}: {1}の後に','が必要です"}},
    {Code::OperandMissing, {u"{0}: missing {1}", u"{0}: {1}がありません"}},
    {Code::TooManyOperands, {u"{0} takes {1|operand|operands}", u"{0}のオペランドは{1}個です"}},
    {Code::TooManyInstructions,
     {u"{0} instructions; the FV-1 runs {1}", u"命令が{0}個あります: FV-1が実行するのは{1}個です"}},
    {Code::ValueExpected,
     {u"a value is expected here, not '{0}'", u"ここには値が必要で、'{0}'ではありません"}},
    {Code::ValueMissing,
     {u"the line ends where a value is expected", u"値があるべき所で行が終わっています"}},
    {Code::ParenMissing,
     {u"')' missing: the '(' in column {0} is not closed",
      u"')'がありません: {0}桁目の'('が閉じていません"}},
    {Code::Undefined,
     {u"'{0}' is not defined: EQU and MEM must define a name before it is used",
      u"'{0}'は定義されていません: EQUとMEMの名前は使う前に定義します"}},
    {Code::SpinAsmName,
     {u"'{0}' is SpinASM's (.spn, --dialect spinasm); asfv1's rules (.asm) have no such name",
      u"'{0}'はSpinASMの名前です（.spn、--dialect spinasm）。asfv1の規則（.asm）にはありません"}},
    {Code::NeedsIntegers,
     {u"'{0}' takes integers, not reals", u"'{0}'は整数だけを取り、実数は取りません"}},
    {Code::DivisionByZero, {u"division by zero", u"0で割っています"}},
    {Code::TooLarge, {u"the integer grows beyond 64 bits", u"整数が64ビットを超えます"}},
    {Code::NotFinite, {u"the value is not a finite number", u"値が有限の数になりません"}},
    {Code::NegativeShift,
     {u"a shift by {0} bits: the count cannot be negative",
      u"{0}ビットのシフトです: シフトの数は負にできません"}},
    {Code::TooDeep,
     {u"the expression nests deeper than {0} levels", u"式の入れ子が{0}段を超えます"}},
    {Code::NotWhole,
     {u"the {1} must be a whole number, not {0}", u"{1}は整数でなければならず、{0}ではありません"}},
    {Code::OutOfRange,
     {u"{1} {0} is out of range: {2} to {3}", u"{1}の{0}は範囲外です: {2}から{3}まで"}},
    {Code::RealOutOfRange,
     {u"{0} is out of range for the {1}: {2} to {3}", u"{0}は{1}の範囲外です: {2}から{3}まで"}},
    {Code::RawOutOfRange,
     {u"{0} does not fit the {1} as raw bits, 0 to {2} (a real is written with a point)",
      u"{0}は{1}の生のビット（0から{2}まで）に収まりません（実数は小数点を付けて書きます）"}},
    {Code::WordNotInteger,
     {u"RAW takes an integer, not {0}", u"RAWが取るのは整数で、{0}ではありません"}},
    {Code::Amplitude,
     {u"ramp amplitude {0}: WLDR takes 4096, 2048, 1024 or 512 (or 0 to 3)",
      u"ランプの振幅{0}: WLDRが取るのは4096、2048、1024、512（または0から3）です"}},
    {Code::AddressOutOfRange,
     {u"delay address {0} is out of range: -32768 to 32767",
      u"遅延アドレス{0}は範囲外です: -32768から32767まで"}},
    {Code::MemoryNotWhole,
     {u"MEM {0}: the length must be a whole number, not {1}",
      u"MEM {0}: 長さは整数でなければならず、{1}ではありません"}},
    {Code::MemorySize,
     {u"MEM {0}: length {1} is out of range: {2} to {3}",
      u"MEM {0}: 長さ{1}は範囲外です: {2}から{3}まで"}},
    {Code::MemoryExhausted,
     {u"MEM {0}: {1|word|words} asked, but at most {2} still fit in the delay memory",
      u"MEM {0}: {1}ワードを求めていますが、遅延メモリに入るのは残り{2}ワードまでです"}},
    {Code::MemoryFull,
     {u"MEM {0}: {1|word|words} asked, but the delay memory is full",
      u"MEM {0}: {1}ワードを求めていますが、遅延メモリに空きがありません"}},
    {Code::UndefinedTarget,
     {u"no target '{0}:' follows the skip", u"スキップの後にターゲット'{0}:'がありません"}},
    {Code::TargetIsValue,
     {u"'{0}' is a value, not a target: write ({0}) to skip by its value",
      u"'{0}'はターゲットではなく値です: その値だけスキップするには({0})と書きます"}},
    {Code::TargetBefore,
     {u"'{0}' stands before the skip (line {1}): a skip only goes forward",
      u"'{0}'はスキップより前（{1}行目）にあります: スキップは先へしか進めません"}},
    {Code::SkipTooFar,
     {u"'{0}' is {1} instructions on; a skip reaches {2}",
      u"'{0}'は{1}命令先です: スキップが届くのは{2}命令先までです"}},
    {Code::TargetRedefined,
     {u"target '{0}' is defined already, on line {1}", u"ターゲット'{0}'は{1}行目で定義済みです"}},
    {Code::TargetNameTaken,
     {u"'{0}' is a name already (predefined, EQU or MEM) and cannot be a target",
      u"'{0}'は既に名前（定義済み、EQU、MEM）なのでターゲットにできません"}},
    {Code::RawInteger,
     {u"{0} is the raw value {0}/{1} here; write {0}.0",
      u"{0}はここでは生の値{0}/{1}です: {0}.0と書きます"}},
    {Code::Clamped,
     {u"{0} is out of range for the {1}: {2} is used", u"{0}は{1}の範囲外です: {2}を使います"}},
    {Code::AddressWrapped,
     {u"delay address {0} is beyond -32768 to 32767: it wraps to {1}",
      u"遅延アドレス{0}は-32768から32767の外です: {1}に折り返します"}},
    {Code::Redefined,
     {u"'{0}' is defined again: the new value counts from here on",
      u"'{0}'を定義し直しています: ここから新しい値になります"}},
    {Code::FlagsMasked,
     {u"CHO flags {0} do not all apply to {2}: {1} are kept",
      u"CHOフラグ{0}の一部は{2}に使えません: {1}を残します"}},
    {Code::EmptySource,
     {u"no instruction: the program is {0} no-ops ({1})",
      u"命令がありません: プログラムは{0}個のノーオペレーション（{1}）です"}},
    {Code::ReadsAsZero,
     {u"the FV-1 reads {0} as 0: it can be written, not read",
      u"FV-1は{0}を0として読みます: 書けますが読めません"}},
    {Code::WriteIgnored,
     {u"the FV-1 ignores writes to {0}, an input", u"FV-1は入力である{0}への書き込みを無視します"}},
    {Code::PotWrite,
     {u"the FV-1 loads {0} from its pot at every sample: this write lasts until then",
      u"FV-1は毎サンプル{0}をポットから読み込みます: この書き込みはそれまでしか残りません"}},
    {Code::OutsideBlock,
     {u"address {0} lies outside MEM {1} ({2} to {3})",
      u"アドレス{0}はMEM {1}（{2}から{3}まで）の外です"}},
    {Code::MoreDiagnostics,
     {u"{0|more error or warning is|more errors and warnings are} not shown",
      u"ほかに{0}件のエラーと警告は表示しません"}},
}};
// Checked at compile time, so a row placed out of code order stops the build instead of giving a
// code another code's message.
static_assert(IndexedByCode(kWords));

// Widens one char to one char16_t of the same value; here it carries the digits, point and
// exponent text that ShortestDecimal produces.
std::u16string Ascii(std::string_view text) {
    return std::u16string(text.begin(), text.end());
}

// A real as asfv1 prints one: the shortest decimal that reads back, with a
// point.
std::u16string RealText(double value) {
    // Adds ".0" only when the text has no point, no exponent 'e' and no 'n', so a whole value
    // printed as "2" becomes "2.0"; text with any of these is left as it is.
    std::string text = assembling::ShortestDecimal(value);
    if (text.find_first_of(".en") == std::string::npos) text += ".0";
    return Ascii(text);
}

// Callable that turns diagnostic values into MessageArgs. Text arguments are views into strings
// this object owns, so it must outlive the FillIn call that reads them; DiagnosticWords keeps it
// as a local for exactly that span.
class ValueText {
public:
    explicit ValueText(Language language) : language_(language) {}

    // A value as a message argument: integers 0 and above as numbers, so
    // that plurals follow them; the rest as text.
    MessageArg operator()(const assembling::DiagnosticValue& value) {
        using Type = assembling::DiagnosticValue::Type;
        switch (value.type) {
            case Type::Integer:
                // Integers 0 and above go in as numbers so that a plural form picks singular or
                // plural from them; negative ones go in as text with a leading '-'.
                if (value.integer >= 0) return MessageArg(static_cast<std::uint64_t>(value.integer));
                return Keep(Negative(value.integer));
            case Type::Real:
                // Reals get asfv1's shortest decimal with a point, so 3 is shown as 3.0.
                return Keep(RealText(value.real));
            case Type::Hex:
                // The integer is reinterpreted as unsigned and printed in hex, with value.digits
                // passed as the digit count.
                return Keep(Hex(static_cast<std::uint64_t>(value.integer), value.digits));
            case Type::Text:
                return Keep(Escaped(value.text));
            case Type::Format:
                // Format values fall out of the switch and are named by FormatWords in this
                // object's language.
                break;
        }
        return Keep(FormatWords(value.format, language_));
    }

private:
    // Negates in unsigned arithmetic so the most negative int64 does not overflow:
    // -9223372036854775808 cast to uint64 is 2^63, and 0 minus 2^63 is again 2^63, printed after
    // the '-'.
    static std::u16string Negative(std::int64_t value) {
        std::u16string negative(u"-");
        negative.append(Decimal(0 - static_cast<std::uint64_t>(value)));
        return negative;
    }

    // Stores the string behind a unique_ptr so its address stays fixed when texts_ grows; a string
    // held by value could move on reallocation and leave earlier views dangling.
    MessageArg Keep(std::u16string text) {
        texts_.push_back(std::make_unique<std::u16string>(std::move(text)));
        return MessageArg(std::u16string_view(*texts_.back()));
    }

    // Used only to name Format values in the message's language.
    Language language_;
    // One entry per text argument made so far; none is freed until the object is destroyed.
    std::vector<std::unique_ptr<std::u16string>> texts_;
};

}  // namespace

// Gives the name of an operand format in the chosen language; messages use it for the {1} that
// names what a value is for, as in "out of range for the {1}".
std::u16string FormatWords(const assembling::Format& format, Language language) {
    const bool japanese = language == Language::Japanese;
    const auto say = [&](std::u16string_view english, std::u16string_view inJapanese) {
        return std::u16string(japanese ? inJapanese : english);
    };
    switch (format.kind) {
        case Kind::Register:
            return say(u"register", u"レジスタ");
        case Kind::Real: {
            // S<integer bits>.<fraction bits>, the sign bit aside.
            const unsigned whole = format.width - 1u - format.fraction;
            std::u16string name(u"S");
            if (whole != 0) name.append(Decimal(whole));
            name.push_back(u'.');
            name.append(Decimal(format.fraction));
            // The fraction bits alone pick the noun: 10 names an offset, 15 a value, and any other
            // count a coefficient. The Japanese noun is appended without a space.
            if (format.fraction == 10) return name.append(say(u" offset", u"オフセット"));
            if (format.fraction == 15) return name.append(say(u" value", u"の値"));
            return name.append(say(u" coefficient", u"係数"));
        }
        case Kind::Mask:
            return say(u"mask", u"マスク");
        case Kind::Unsigned:
            return say(u"LFO rate", u"LFOのレート");
        case Kind::Address:
            return say(u"delay address", u"遅延アドレス");
        case Kind::ChoAddress:
            return say(u"CHO address", u"CHOのアドレス");
        case Kind::Signed:
            return say(u"ramp rate", u"ランプのレート");
        case Kind::Conditions:
            return say(u"skip condition", u"スキップの条件");
        case Kind::Skip:
            return say(u"skip target", u"スキップ先");
        case Kind::SinLfo:
            return say(u"sine LFO", u"サインLFO");
        case Kind::RampLfo:
            return say(u"ramp LFO", u"ランプLFO");
        case Kind::AnyLfo:
            return say(u"LFO", u"LFO");
        case Kind::RampAmplitude:
            return say(u"ramp amplitude", u"ランプの振幅");
        case Kind::ChoFlags:
            return say(u"CHO flags", u"CHOのフラグ");
        case Kind::Word:
            // CHO's type stands in no field: it is the Word of two bits.
            if (format.width == 2) return say(u"CHO type", u"CHOの種類");
            return say(u"word", u"ワード");
    }
    // Reached only when kind holds a value none of the cases name; the result is then an empty
    // string.
    return {};
}

// Converts the values in order, so {0}, {1} and so on in the wording refer to diagnostic.values by
// position; text stays alive until FillIn returns.
std::u16string DiagnosticWords(const assembling::Diagnostic& diagnostic, Language language) {
    ValueText text(language);
    std::vector<MessageArg> args;
    for (const assembling::DiagnosticValue& value : diagnostic.values) args.push_back(text(value));
    return FillIn(WordsOf(kWords, diagnostic.code), language, args);
}

std::u16string DiagnosticLine(std::u16string_view shownFile,
                              const assembling::Diagnostic& diagnostic, Language language) {
    // Error selects the error label and any other severity selects the warning label.
    const Wording& label =
        diagnostic.severity == assembling::Severity::Error ? kErrorLabel : kWarningLabel;
    // Builds "file:line:column: label: words", for example "a.spn:3:7: warning: " followed by the
    // message, with line and column written as decimals.
    return std::u16string(shownFile) + u':' + Decimal(diagnostic.line) + u':' +
           Decimal(diagnostic.column) + u": " + std::u16string(label.In(language)) + u": " +
           DiagnosticWords(diagnostic, language);
}

}  // namespace tarvik
