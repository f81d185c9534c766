#include "messages.h"

#include <algorithm>
#include <array>

#include "warning_table.h"

namespace tarvik::cli {

namespace {

// In the order of Message.
constexpr std::array<Wording, static_cast<std::size_t>(Message::Count)> kMessages{{
    {u"usage: tarvik-cli [-v | -q] [--strict] [--help] [--version] [--] FILE...\n"
     u"   or: tarvik-cli --bank OUTPUT.h [--bin IMAGE.bin] [--fill WORD] [-v | -q]\n"
     u"                  [--slot N] FILE [[--slot N] FILE]...\n"
     u"   or: tarvik-cli --flash PORT [--fill WORD] [-v | -q]\n"
     u"                  [--slot N] FILE [[--slot N] FILE]...\n"
     u"   or: tarvik-cli --read PORT IMAGE.bin\n"
     u"                  [-v | -q]",
     u"使い方: tarvik-cli [-v | -q] [--strict] [--help] [--version] [--] FILE...\n"
     u"または: tarvik-cli --bank OUTPUT.h [--bin IMAGE.bin] [--fill WORD] [-v | -q]\n"
     u"                   [--slot N] FILE [[--slot N] FILE]...\n"
     u"または: tarvik-cli --flash PORT [--fill WORD] [-v | -q]\n"
     u"                   [--slot N] FILE [[--slot N] FILE]...\n"
     u"または: tarvik-cli --read PORT IMAGE.bin\n"
     u"                   [-v | -q]"},
    {u"no FILE given", u"FILEが指定されていません"},
    {u"unknown option '{0}'", u"不明なオプション '{0}'"},
    {u"warning", u"警告"},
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
    {u"{0} works with --bank or --flash only", u"{0}は--bankか--flashと共にだけ使えます"},
    {u"--bank and --bin name the same file", u"--bankと--binが同じファイルを指しています"},
    // Bank mode: inputs
    {u"neither .hex nor .bin: --bank reads Intel HEX files and raw images",
     u".hexでも.binでもありません: --bankが読むのはIntel HEXファイルと生のイメージです"},
    {u"not a record: a record begins with ':'",
     u"レコードではありません: レコードは':'で始まります"},
    {u"not a record: '{0}' in column {1} is no hexadecimal digit",
     u"レコードではありません: {1}桁目の'{0}'は16進数字ではありません"},
    {u"not a record: the digits do not make whole bytes",
     u"レコードではありません: 数字の数がバイトの区切りに合いません"},
    {u"not a record: too short for a byte count, an address, a type and a checksum",
     u"レコードではありません: バイト数、アドレス、タイプ、チェックサムに足りない長さです"},
    {u"not a record: its byte count says {0|data byte|data bytes}, but it holds {1}",
     u"レコードではありません: バイト数は{0}ですが、データバイトは{1}個あります"},
    {u"checksum {0}, but the record's bytes need {1}",
     u"チェックサムは{0}ですが、レコードのバイトに合うのは{1}です"},
    {u"record type {0} is unknown", u"レコードタイプ{0}は知らないタイプです"},
    {u"data at address {0} lies beyond the 4096 bytes of the bank",
     u"アドレス{0}のデータはバンクの4096バイトの外にあります"},
    {u"{0|byte does|bytes do} not fit the {1} bytes there is room for",
     u"{0}バイトは、入る余地の{1}バイトに収まりません"},
    {u"--slot {0} takes one program, but the data spans {1} to {2}, more than one 512-byte "
     u"block",
     u"--slot {0}は1つのプログラムを置きますが、データは{1}から{2}にわたり、512バイトの"
     u"ブロック1つを超えます"},
    {u"data byte {1} at address {0} differs from {2}, given at {3}",
     u"アドレス{0}のデータバイト{1}は、{3}で与えた{2}と違います"},
    // Bank mode, -v
    {u"{0} from {1}", u"{0}: {1}から"},
    {u"{0} from {1}, {2|byte|bytes} filled with {3}", u"{0}: {1}から、{2}バイトを{3}で埋めました"},
    {u"{0} filled with {1}", u"{0}: {1}で埋めました"},
    {u"start-address record (type {0}) passed over: it holds no program data",
     u"スタートアドレスレコード（タイプ{0}）を読み飛ばしました: プログラムのデータではありません"},
    {u"not written: it is {0}, an input of this call",
     u"書き出しません: この呼び出しの入力 {0} です"},
    // --flash and --read: usage errors
    {u"{0} cannot go with another of --bank, --flash and --read",
     u"{0}は--bank、--flash、--readのほかのものと一緒には使えません"},
    {u"{0} takes the serial PORT: a device such as /dev/ttyACM0 or COM3, or auto",
     u"{0}にはシリアルポートPORTを指定します: /dev/ttyACM0やCOM3などのデバイス、またはauto"},
    {u"{0} does not work with {1}", u"{0}は{1}と共には使えません"},
    {u"--read takes one IMAGE.bin to write after the PORT",
     u"--readにはPORTの後に、書き出すIMAGE.binを1つ指定します"},
    {u"IMAGE.bin '{0}' ends in {1}, as an input does: the output name is probably missing",
     u"IMAGE.bin '{0}' は入力のように{1}で終わっています: 出力ファイル名が抜けているようです"},
    // The serial port
    {u"cannot open the serial port ({0})", u"シリアルポートを開けません（{0}）"},
    {u"cannot open the serial port ({0}); another program, such as a serial monitor, may "
     u"hold it",
     u"シリアルポートを開けません（{0}）。シリアルモニターなど、ほかのプログラムが使用中かも"
     u"しれません"},
#ifdef __linux__
    {u"cannot open the serial port ({0}); serial ports belong to the group dialout: add "
     u"yourself with 'sudo usermod -aG dialout $USER' and log in again",
     u"シリアルポートを開けません（{0}）。シリアルポートはdialoutグループのものです: "
     u"'sudo usermod -aG dialout $USER' で自分を加え、ログインし直してください"},
#else
    {u"cannot open the serial port ({0})", u"シリアルポートを開けません（{0}）"},
#endif
    {u"not a serial port ({0})", u"シリアルポートではありません（{0}）"},
    {u"no USB serial port found ({0}); connect the board or name its PORT",
     u"USBシリアルポートが見つかりません（{0}）。ボードを接続するか、PORTを指定してください"},
    {u"{0} serial ports found, name the board's: {1}",
     u"シリアルポートが{0}個あります。ボードのものを指定してください: {1}"},
    // The programmer
    {u"no FV-1 programmer answers within 5 s; check that the board runs fv1_programmer "
     u"(see the README), that this is its port, and that no other program, such as a "
     u"serial monitor, holds the port",
     u"5秒以内に応答するFV-1プログラマーがありません。ボードでfv1_programmerが動いているか"
     u"（READMEを参照）、これがそのポートか、シリアルモニターなどほかのプログラムがポートを"
     u"使っていないかを確かめてください"},
    {u"no FV-1 programmer answers: {0|byte|bytes} came within 5 s, but not in its protocol; "
     u"check that the board runs fv1_programmer (see the README) and that this is its port",
     u"FV-1プログラマーが応答しません: 5秒以内に{0}バイト届きましたが、そのプロトコルでは"
     u"ありません。ボードでfv1_programmerが動いているか（READMEを参照）、これがそのポートかを"
     u"確かめてください"},
    {u"the programmer speaks protocol version {0}, this tarvik-cli version {1}: flash the "
     u"fv1_programmer.hex that comes with this tarvik-cli",
     u"プログラマーのプロトコルはバージョン{0}、このtarvik-cliはバージョン{1}です: この"
     u"tarvik-cliに付属のfv1_programmer.hexを書き込んでください"},
    {u"no EEPROM answers at I2C address {0}; check the wiring (SDA to A4, SCL to A5, 5 V, "
     u"GND), the pull-ups, A0-A2 and WP to ground, and that the FV-1 does not hold the bus",
     u"I2Cアドレス{0}で応答するEEPROMがありません。配線（SDAをA4、SCLをA5、5V、GND）、"
     u"プルアップ、A0～A2とWPのGND接続、FV-1がバスを握っていないかを確かめてください"},
    {u"the line dropped", u"回線が切れました"},
    {u"the programmer stopped answering", u"プログラマーが応答しなくなりました"},
    {u"the programmer refused a request: is it the fv1_programmer of this tarvik-cli?",
     u"プログラマーが要求を拒みました: このtarvik-cliのfv1_programmerですか?"},
    {u"the EEPROM stopped answering at address {0}", u"EEPROMがアドレス{0}で応答しなくなりました"},
    {u"the EEPROM refused a byte written at address {0}",
     u"EEPROMがアドレス{0}への書き込みを拒みました"},
    {u"the EEPROM gave fewer bytes than asked at address {0}",
     u"EEPROMがアドレス{0}で求めたより少ないバイトしか返しませんでした"},
    {u"verifying program {0} failed: address {1} holds {2}, expected {3}",
     u"プログラム{0}の検証に失敗しました: アドレス{1}の値は{2}、期待した値は{3}です"},
    {u"interrupted", u"中断しました"},
    // What was written
    {u"program {0}", u"プログラム{0}"},
    {u"programs {0}", u"プログラム{0}"},
    {u"{0} written and verified", u"{0}を書き込み、検証しました"},
    {u"no program written", u"書き込んだプログラムはありません"},
    {u"{0} may be incomplete", u"{0}は途中までしか書き込まれていないかもしれません"},
    {u"{0}; {1}", u"{0}。{1}"},
    {u"the FILEs hold no program data: nothing to write",
     u"FILEにプログラムのデータがありません: 書き込むものがありません"},
    // Success and -v
    {u"{0}: fv1_programmer, protocol version {1}, EEPROM at I2C address {2}",
     u"{0}: fv1_programmer、プロトコルのバージョン{1}、I2Cアドレス{2}のEEPROM"},
    {u"{0}: {1} written and verified", u"{0}: {1}を書き込み、検証しました"},
    {u"{0}: {1} bytes read from {2}", u"{0}: {2}から{1}バイトを読み込みました"},
    {u"{0}: program {1} read", u"{0}: プログラム{1}を読み込みました"},
    {u"{0}: program {1} read, erased (all 0xFF)",
     u"{0}: プログラム{1}を読み込みました。消去された状態（すべて0xFF）です"},
    {u"{0}/{1} bytes", u"{0}/{1}バイト"},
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
    u"  --bank OUTPUT.h  bank mode: build one 4096-byte bank from the FILEs and write\n"
    u"                 it as the eight arrays ROM_00 to ROM_07; every data byte goes\n"
    u"                 to its address. A FILE is .hex (Intel HEX, records of any\n"
    u"                 length) or .bin (raw bytes from address 0). Nothing is\n"
    u"                 written when any FILE has a problem; -v tells which FILE\n"
    u"                 filled each program\n"
    u"  --bin IMAGE.bin  bank mode: also write the bank as a raw image\n"
    u"  --fill WORD    bank mode and --flash: what the bank holds where no FILE puts\n"
    u"                 data, 8 hexadecimal digits, bytes in order (default 00000011,\n"
    u"                 the FV-1's no-op)\n"
    u"  --slot N       bank mode and --flash: the next FILE holds one program; put\n"
    u"                 it into program N (0 to 7), wherever the FILE puts it\n"
    u"  --flash PORT   write the FILEs into the FV-1's EEPROM (24LC32A) through an\n"
    u"                 Arduino Uno running fv1_programmer on the serial PORT, e.g.\n"
    u"                 /dev/ttyACM0 or COM3; auto: the one USB serial port present.\n"
    u"                 The FILEs are read as in bank mode, all before anything is\n"
    u"                 sent; each program they give data to is written whole and\n"
    u"                 every byte read back and compared. The other programs stay\n"
    u"                 as they are. -v tells which FILE filled each program\n"
    u"  --read PORT IMAGE.bin  read the EEPROM's 4096 bytes into IMAGE.bin, which is\n"
    u"                 replaced only when all were read\n"
    u"\n"
    u"Exit status: 0 when every FILE was converted, 1 when any failed (or, with\n"
    u"--strict, had warnings), 2 for a usage error. --flash and --read: 0 when done,\n"
    u"1 on a failure, 2 for a usage error.\n",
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
    u"  --bank OUTPUT.h  バンクモード: FILEから4096バイトのバンクを1つ作り、ROM_00から\n"
    u"                 ROM_07の8つの配列として書き出す。データバイトはそれぞれの\n"
    u"                 アドレスに置く。FILEは.hex（Intel HEX、長さを問わないレコード）\n"
    u"                 か.bin（アドレス0からの生のバイト）。どれかのFILEに問題がある\n"
    u"                 ときは何も書き出さない。-vでは各プログラムを埋めたFILEを示す\n"
    u"  --bin IMAGE.bin  バンクモード: バンクを生のイメージとしても書き出す\n"
    u"  --fill WORD    バンクモードと--flash: どのFILEもデータを置かない所の中身。\n"
    u"                 8桁の16進数でバイトを順に（既定は00000011、FV-1の何もしない命令）\n"
    u"  --slot N       バンクモードと--flash: 次のFILEは1つのプログラム。FILEのどこに\n"
    u"                 あってもプログラムN（0から7）に置く\n"
    u"  --flash PORT   シリアルポートPORT（/dev/ttyACM0やCOM3など。autoはただ1つある\n"
    u"                 USBシリアルポート）のfv1_programmerを動かすArduino Unoを通して、\n"
    u"                 FILEをFV-1のEEPROM（24LC32A）に書き込む。FILEはバンクモードと\n"
    u"                 同じく読み、何かを送る前にすべて読む。FILEがデータを与える\n"
    u"                 プログラムはそれぞれ丸ごと書き込み、全バイトを読み返して比べる。\n"
    u"                 ほかのプログラムはそのまま残す。-vでは各プログラムを埋めたFILEを\n"
    u"                 示す\n"
    u"  --read PORT IMAGE.bin  EEPROMの4096バイトをIMAGE.binに読み込む。すべて\n"
    u"                 読めたときだけ置き換える\n"
    u"\n"
    u"終了ステータス: すべてのFILEを変換できたとき0、失敗があったとき（--strictでは\n"
    u"警告があったときも）1、使い方の誤りは2。--flashと--readは、できたとき0、\n"
    u"失敗したとき1、使い方の誤りは2。\n"};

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
    help.pop_back();  // the last line's end: the help is printed as a line
    return help;
}

}  // namespace tarvik::cli
