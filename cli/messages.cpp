#include "messages.h"

#include <array>

#include "warning_table.h"

namespace tarvik::cli {

namespace {

// In the order of Message.
constexpr std::array<Wording, static_cast<std::size_t>(Message::Count)> kMessages{{
    {u"usage: tarvik-cli [-v | -q] [--strict] [--help] [--version] [--] FILE...\n"
     u"   or: tarvik-cli --bank OUTPUT.h [--bin IMAGE.bin] [--fill WORD] [-v | -q]\n"
     u"                  [--strict] [--slot N] [--] FILE [[--slot N] [--] FILE]...",
     u"使い方: tarvik-cli [-v | -q] [--strict] [--help] [--version] [--] FILE...\n"
     u"または: tarvik-cli --bank OUTPUT.h [--bin IMAGE.bin] [--fill WORD] [-v | -q]\n"
     u"                   [--strict] [--slot N] [--] FILE [[--slot N] [--] FILE]..."},
    {u"no FILE given", u"FILEが指定されていません"},
    {u"unknown option '{0}'", u"不明なオプション '{0}'"},
    {u"{0|warning|warnings} (a failure with --strict)", u"警告{0}件（--strictでは失敗）"},
    {u"{0} -> {1}: {2|array|arrays}, {3|row|rows}", u"{0} -> {1}: 配列{2}個、{3}行"},
    {u"{0} -> {1}: {2|declaration|declarations}, {3|line|lines}", u"{0} -> {1}: 宣言{2}個、{3}行"},
    {u"not converted: its output would replace {0}, an input of this call",
     u"変換しません: 出力が、この呼び出しの入力 {0} を上書きしてしまいます"},
    // Usage errors
    {u"--bank takes the OUTPUT.h to write", u"--bankには書き出すOUTPUT.hを指定します"},
    {u"--bin takes the IMAGE.bin to write", u"--binには書き出すIMAGE.binを指定します"},
    {u"--fill takes 8 hexadecimal digits, the bytes of an instruction in order, not '{0}'",
     u"--fillには命令のバイトを順に8桁の16進数で指定します（'{0}'ではなく）"},
    {u"--slot takes a program number from 0 to 7, not '{0}'",
     u"--slotには0から7のプログラム番号を指定します（'{0}'ではなく）"},
    {u"--slot must be followed by the FILE it places", u"--slotの後には、配置するFILEが必要です"},
    {u"{0} works with --bank only", u"{0}は--bankと共にだけ使えます"},
    {u"--bank and --bin name the same file", u"--bankと--binが同じファイルを指しています"},
    {u"--bank writes OUTPUT.h, not '{0}': the output name is probably missing",
     u"--bankが書き出すのはOUTPUT.hで、'{0}'ではありません: 出力の名前が抜けているようです"},
    {u"--bin writes IMAGE.bin, not '{0}': the output name is probably missing",
     u"--binが書き出すのはIMAGE.binで、'{0}'ではありません: 出力の名前が抜けているようです"},
    {u"{0} is given twice", u"{0}が2回指定されています"},
    {u"--slot is given twice for one FILE", u"1つのFILEに--slotが2回指定されています"},
    // Bank mode, -v
    {u"{0} from {1}", u"{0}: {1}から"},
    {u"{0} from {1}, {2|byte|bytes} filled with {3}", u"{0}: {1}から、{2}バイトを{3}で埋めました"},
    {u"{0} filled with {1}", u"{0}: {1}で埋めました"},
    {u"start-address record (type {0}) passed over: it holds no program data",
     u"スタートアドレスレコード（タイプ{0}）を読み飛ばしました: プログラムのデータではありません"},
    {u"not written: it is {0}, an input of this call",
     u"書き出しません: この呼び出しの入力 {0} です"},
}};
constexpr bool EveryMessageHasItsWords() {
    for (const Wording& wording : kMessages) {
        if (wording.english.empty()) return false;
    }
    return true;
}
static_assert(EveryMessageHasItsWords(), "a row for every message");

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
    u"  -v, --verbose    also print \"FILE -> OUTPUT: N arrays, M rows\" (HEX) or\n"
    u"                   \"FILE -> OUTPUT: N declarations, M lines\" (header) on\n"
    u"                   standard output for every FILE converted\n"
    u"  -q, --quiet      print failures only, no warnings; of -v and -q the last\n"
    u"                   counts\n"
    u"  --strict         count warnings as failures in the exit status; with -q,\n"
    u"                   print one line for every FILE that has warnings\n"
    u"  --help           show this help and exit\n"
    u"  --version        show the version and exit\n"
    u"  --               treat every following argument as a FILE\n"
    u"  --bank OUTPUT.h  bank mode: build one 4096-byte bank from the FILEs and write\n"
    u"                   it as the eight arrays ROM_00 to ROM_07; every data byte\n"
    u"                   goes to its address. A FILE is .hex (Intel HEX, records of\n"
    u"                   any length) or .bin (raw bytes from address 0). Nothing is\n"
    u"                   written when any FILE has a problem; -v tells which FILE\n"
    u"                   filled each program\n"
    u"  --bin IMAGE.bin  bank mode: also write the bank as a raw image\n"
    u"  --fill WORD      bank mode: what the bank holds where no FILE puts data,\n"
    u"                   8 hexadecimal digits, bytes in order (default 00000011,\n"
    u"                   the FV-1's no-op)\n"
    u"  --slot N         bank mode: the next FILE holds one program; put it into\n"
    u"                   program N (0 to 7), wherever the FILE puts it\n"
    u"\n"
    u"Exit status: 0 when every FILE was converted, 1 when any failed (or, with\n"
    u"--strict, had warnings), 2 for a usage error.\n",
    u"\n"
    u"オプション:\n"
    u"  -v, --verbose    変換した各FILEについて \"FILE -> OUTPUT: 配列N個、M行\"（HEX）\n"
    u"                   または \"FILE -> OUTPUT: 宣言N個、M行\"（ヘッダー）を\n"
    u"                   標準出力にも出力する\n"
    u"  -q, --quiet      失敗だけを出力し、警告を出さない。-vと-qは後のものが有効\n"
    u"  --strict         警告も失敗として終了ステータスに数える。-qと共に使うと、\n"
    u"                   警告のあったFILEごとに1行出力する\n"
    u"  --help           このヘルプを表示して終了する\n"
    u"  --version        バージョンを表示して終了する\n"
    u"  --               以降の引数をすべてFILEとして扱う\n"
    u"  --bank OUTPUT.h  バンクモード: FILEから4096バイトのバンクを1つ作り、ROM_00から\n"
    u"                   ROM_07の8つの配列として書き出す。データバイトはそれぞれの\n"
    u"                   アドレスに置く。FILEは.hex（Intel HEX、長さを問わない\n"
    u"                   レコード）か.bin（アドレス0からの生のバイト）。どれかの\n"
    u"                   FILEに問題があるときは何も書き出さない。-vでは各プログラムを\n"
    u"                   埋めたFILEを示す\n"
    u"  --bin IMAGE.bin  バンクモード: バンクを生のイメージとしても書き出す\n"
    u"  --fill WORD      バンクモード: どのFILEもデータを置かない所の中身。8桁の\n"
    u"                   16進数でバイトを順に（既定は00000011、FV-1の何もしない命令）\n"
    u"  --slot N         バンクモード: 次のFILEは1つのプログラム。FILEのどこにあっても\n"
    u"                   プログラムN（0から7）に置く\n"
    u"\n"
    u"終了ステータス: すべてのFILEを変換できたとき0、失敗があったとき（--strictでは\n"
    u"警告があったときも）1、使い方の誤りは2。\n"};

}  // namespace

std::u16string Say(Language language, Message message, std::initializer_list<MessageArg> args) {
    return FillIn(kMessages[static_cast<std::size_t>(message)], language, args);
}

std::size_t ArityOf(Message message) {
    return kMessages[static_cast<std::size_t>(message)].arity;
}

std::u16string HelpText(Language language) {
    std::u16string help = Say(language, Message::Usage) + u"\n\n";
    help += kHelpIntro.In(language);
    // One line "  -  SUMMARY" a kind: help2man makes each such line, a tag and
    // two blanks before the text, an item of its own in the man page.
    for (std::size_t i = 0; i < kWarningKinds; ++i) {
        help += u"  -  ";
        help += WarningOf(static_cast<WarningKind>(i)).summary.In(language);
        help += u"\n";
    }
    help += kHelpOptions.In(language);
    help.pop_back();  // the last line's end: the help is printed as a line
    return help;
}

}  // namespace tarvik::cli
