#include "messages.h"

#include <algorithm>
#include <array>

#include "warning_table.h"

namespace tarvik::cli {

namespace {

// In the order of Message.
constexpr std::array<Wording, static_cast<std::size_t>(Message::InputWouldBeReplaced) + 1>
    kMessages{{
        {u"usage: tarvik-cli [-v | -q] [--strict] [--help] [--version] [--] FILE...",
         u"使い方: tarvik-cli [-v | -q] [--strict] [--help] [--version] [--] FILE..."},
        {u"no FILE given", u"FILEが指定されていません"},
        {u"unknown option '{0}'", u"不明なオプション '{0}'"},
        {u"warning", u"警告"},
        {u"{0|warning|warnings} (a failure with --strict)", u"警告{0}件（--strictでは失敗）"},
        {u"{0} -> {1}: {2|array|arrays}, {3|row|rows}", u"{0} -> {1}: 配列{2}個、{3}行"},
        {u"{0} -> {1}: {2|declaration|declarations}, {3|line|lines}",
         u"{0} -> {1}: 宣言{2}個、{3}行"},
        {u"not converted: its output would replace {0}, an input of this call",
         u"変換しません: 出力が、この呼び出しの入力 {0} を上書きしてしまいます"},
    }};
static_assert(std::ranges::all_of(kMessages,
                                  [](const Wording& wording) {
                                      return !wording.english.empty() && !wording.japanese.empty();
                                  }),
              "every message has its words in both languages");

constexpr std::array<std::u16string_view, 4> kEnglishFailures{
    u"failed to read the file",
    u"failed to create the file",
    u"error while reading the file",
    u"error while writing the file",
};

constexpr Wording kHelpIntro{
    u"Converts FV-1 assembler output into C headers of PROGMEM arrays.\n"
    u"\n"
    u"Each FILE is converted in turn and the header is written beside it:\n"
    u"  NAME.hex (any letter case)  Intel HEX, 4-byte records  -> NAME.h\n"
    u"  any other file              UTF-16LE (or UTF-8 with BOM) C header -> NAME_c.h\n"
    u"The output is in the locale's character set with CR LF line ends.\n"
    u"\n"
    u"After each FILE, warnings on standard error name what was probably not meant,\n"
    u"as \"tarvik-cli: FILE:LINE: warning: ...\". Each kind is shown at most 3 times\n"
    u"per file, then counted in one line. A file that converts cleanly prints\n"
    u"nothing. The output file is the same with every option. Warnings are given\n"
    u"when:\n",
    u"FV-1アセンブラの出力を、PROGMEM配列のCヘッダーに変換します。\n"
    u"\n"
    u"FILEを順に変換し、ヘッダーをその隣に書き出します:\n"
    u"  NAME.hex（大文字小文字を問わない）  Intel HEX、4バイトのレコード  -> NAME.h\n"
    u"  それ以外のファイル  UTF-16LE（またはBOM付きUTF-8）のCヘッダー  -> NAME_c.h\n"
    u"出力はロケールの文字コードで、改行はCR LFです。\n"
    u"\n"
    u"各FILEの後に、おそらく意図と違う点を標準エラー出力に警告として\n"
    u"\"tarvik-cli: FILE:LINE: 警告: ...\" の形で示します。同じ種類の警告は1ファイルに\n"
    u"3件まで示し、残りは1行で数えます。問題なく変換できたファイルには何も出力\n"
    u"しません。出力ファイルはどのオプションでも同じです。警告を出すのは次の場合です:\n"};

constexpr Wording kHelpOptions{
    u"\n"
    u"options:\n"
    u"  -v, --verbose  also print \"FILE -> OUTPUT: N arrays, M rows\" (HEX) or\n"
    u"                 \"FILE -> OUTPUT: N declarations, M lines\" (header) on standard\n"
    u"                 output for every FILE converted\n"
    u"  -q, --quiet    print failures only, no warnings; of -v and -q the last counts\n"
    u"  --strict       count warnings as failures in the exit status; with -q, print\n"
    u"                 one line for every FILE that has warnings\n"
    u"  --help         show this help and exit\n"
    u"  --version      show the version and exit\n"
    u"  --             treat every following argument as a FILE\n"
    u"\n"
    u"Exit status: 0 when every FILE was converted, 1 when any failed (or, with\n"
    u"--strict, had warnings), 2 for a usage error.\n",
    u"\n"
    u"オプション:\n"
    u"  -v, --verbose  変換した各FILEについて \"FILE -> OUTPUT: 配列N個、M行\"（HEX）\n"
    u"                 または \"FILE -> OUTPUT: 宣言N個、M行\"（ヘッダー）を標準出力にも\n"
    u"                 出力する\n"
    u"  -q, --quiet    失敗だけを出力し、警告を出さない。-vと-qは後のものが有効\n"
    u"  --strict       警告も失敗として終了ステータスに数える。-qと共に使うと、\n"
    u"                 警告のあったFILEごとに1行出力する\n"
    u"  --help         このヘルプを表示して終了する\n"
    u"  --version      バージョンを表示して終了する\n"
    u"  --             以降の引数をすべてFILEとして扱う\n"
    u"\n"
    u"終了ステータス: すべてのFILEを変換できたとき0、失敗があったとき（--strictでは\n"
    u"警告があったときも）1、使い方の誤りは2。\n"};

}  // namespace

std::u16string Say(Language language, Message message, std::initializer_list<MessageArg> args) {
    return FormatMessage(kMessages[static_cast<std::size_t>(message)].In(language), args);
}

std::u16string_view FailureWords(Outcome outcome, Language language) {
    if (language == Language::Japanese || outcome == Outcome::Converted) {
        return FailureText(outcome);
    }
    return kEnglishFailures[static_cast<std::size_t>(outcome) - 1];
}

std::u16string HelpText(Language language) {
    std::u16string help = Say(language, Message::Usage) + u"\n\n";
    help += kHelpIntro.In(language);
    for (std::size_t i = 0; i < kWarningKinds; ++i) {
        help += u"  - ";
        help += WarningOf(static_cast<WarningKind>(i)).summary.In(language);
        help += u"\n";
    }
    help += kHelpOptions.In(language);
    return help;
}

}  // namespace tarvik::cli
