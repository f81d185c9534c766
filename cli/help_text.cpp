// The help and the usage of tarvik-cli, in both languages: the usage lines
// made from the table of options, and the help's text around the warnings'
// summaries, its numbers taken from the constants.
#include <algorithm>
#include <string>
#include <vector>

#include "boot_loader.h"
#include "finding_log.h"
#include "header_format.h"
#include "messages.h"
#include "number_words.h"
#include "options.h"
#include "program_layout.h"
#include "warning_table.h"

namespace tarvik::cli {

namespace {

// The help's opening, which HelpText puts before the warning summaries. {0} becomes the bytes of
// one instruction, the record size of the HEX input, and {1} becomes how many warnings of one kind
// are shown per file. Both wordings end with the line that introduces the summaries, so the
// summary list must come straight after this text.
constexpr Wording kHelpIntro{
    u"Converts FV-1 assembler output into C headers of PROGMEM arrays.\n"
    u"\n"
    u"Each FILE is converted in turn and the header is written beside it:\n"
    u"  NAME.hex (any letter case)  Intel HEX, {0}-byte records  -> NAME.h\n"
    u"  any other file              UTF-16LE (or UTF-8 with BOM) C header -> NAME_c.h\n"
    u"The output is in the locale's character set with CR LF line ends.\n"
    u"\n"
    u"After each FILE, warnings on standard error name what was probably not meant,\n"
    u"as \"tarvik-cli: FILE:LINE: warning: ...\". Each kind is shown at most {1} times\n"
    u"per file, then counted in one line. A file that converts cleanly prints\n"
    u"nothing. The output file is the same with every option. Warnings are given\n"
    u"when:\n",
    u"FV-1アセンブラの出力を、PROGMEM配列のCヘッダーに変換します。\n"
    u"\n"
    u"FILEを順に変換し、ヘッダーをその隣に書き出します:\n"
    u"  NAME.hex（大文字小文字を問わない）  Intel HEX、{0}バイトのレコード  -> NAME.h\n"
    u"  それ以外のファイル  UTF-16LE（またはBOM付きUTF-8）のCヘッダー  -> NAME_c.h\n"
    u"出力はロケールの文字コードで、改行はCR LFです。\n"
    u"\n"
    u"各FILEの後に、おそらく意図と違う点を標準エラー出力に警告として\n"
    u"\"tarvik-cli: FILE:LINE: 警告: ...\" の形で示します。同じ種類の警告は1ファイルに\n"
    u"{1}件まで示し、残りは1行で数えます。問題なく変換できたファイルには何も出力\n"
    u"しません。出力ファイルはどのオプションでも同じです。警告を出すのは次の場合です:\n"};

// The options, which follow the warning summaries. Placeholders are numbered rather than
// positional, so each wording can place them as its grammar needs: the Japanese says
// "{2}から{3}の{1}つ" where the English says "the {1} arrays {2} to {3}". HelpText fills {0} with the
// bank's bytes, {1} with the program count as a word, {2} and {3} with the first and last array
// names, {4} with a program's bytes, {5} with the fill word's digit count, {6} with the no-op
// word, {7} with the last slot, and {8} and {9} with the two boot loader bauds.
constexpr Wording kHelpOptions{
    u"\n"
    u"options:\n"
    u"  -v, --verbose    also print \"FILE -> OUTPUT: N arrays, M rows\" (HEX) or\n"
    u"                   \"FILE -> OUTPUT: N declarations, M lines\" (header) on\n"
    u"                   standard output for every FILE converted\n"
    u"  -q, --quiet      print failures only, no warnings; of -v and -q the last\n"
    u"                   counts\n"
    u"  --strict         count warnings as failures in the exit status; with -q,\n"
    u"                   print one line for every FILE that has warnings; bank mode\n"
    u"                   takes it and changes nothing\n"
    u"  --help           show this help and exit\n"
    u"  --version        show the version and exit\n"
    u"  --               treat every following argument as a FILE\n"
    u"  --bank OUTPUT.h  bank mode: build one {0}-byte bank from the FILEs and write\n"
    u"                   it as the {1} arrays {2} to {3}; every data byte\n"
    u"                   goes to its address. A FILE is .hex (Intel HEX, records of\n"
    u"                   any length), .bin (raw bytes from address 0) or .h (a C\n"
    u"                   header: its arrays of {4} byte literals are programs 0, 1,\n"
    u"                   ... in order). Nothing is written when any FILE has a\n"
    u"                   problem, nor over an existing OUTPUT.h that is no header\n"
    u"                   of ROM arrays; -v tells which FILE filled each program\n"
    u"  --bin IMAGE.bin  bank mode: also write the bank as a raw image\n"
    u"  --fill WORD      bank mode, --show, --list, --flash and --simulate: what the\n"
    u"                   bank holds where no FILE puts data, {5} hexadecimal digits,\n"
    u"                   bytes in order (default {6}, the FV-1's no-op)\n"
    u"  --slot N         bank mode, --show, --list, --flash and --simulate: the next\n"
    u"                   FILE holds one program (or --from takes one); put it into\n"
    u"                   program N (0 to {7}), wherever the FILE puts it\n"
    u"  --from N         bank mode, --show, --list, --flash and --simulate: take only\n"
    u"                   program N (0 to {7}) of the next FILE's bank; it goes to\n"
    u"                   program N unless --slot says another\n"
    u"  --dialect RULES  where a bank is read: read every FV-1 source (.spn, .asm) by\n"
    u"                   RULES, spinasm (SpinASM's) or asfv1 (asfv1 1.2.7's); without\n"
    u"                   it, a .spn by SpinASM's and an .asm by asfv1's. A source\n"
    u"                   gives one program: --slot N puts it there, otherwise it\n"
    u"                   takes the lowest slot that no other FILE gives data to.\n"
    u"                   Each mistake is \"FILE:LINE:COLUMN: error: ...\", every one\n"
    u"                   of the file, and nothing is written\n"
    u"  --show           print the bank the FILEs make, read as in bank mode, one\n"
    u"                   line per program: its slot; \"empty\" (every word is the\n"
    u"                   fill word), \"erased\" (all 0xFF), \"zero\" (all 0x00) or\n"
    u"                   \"N instructions\" (up to the last that is not the no-op);\n"
    u"                   the CRC-32 of its {4} bytes, as zip computes it; the FILEs\n"
    u"                   it came from\n"
    u"  --list           print every program of the bank the FILEs make (read as\n"
    u"                   with --show) that is not empty as FV-1 assembler source:\n"
    u"                   \"; program N: K instructions, crc32 XXXXXXXX, from FILE\",\n"
    u"                   then one line per word up to the last that is not the\n"
    u"                   no-op; an assembler turns each program back into the\n"
    u"                   same {4} bytes. A word no instruction writes is listed\n"
    u"                   as \"raw 0xXXXXXXXX\"\n"
    u"  --diff A B       compare two banks, each a .hex, .bin or .h FILE, program\n"
    u"                   by program: \"program N: same\", or how many bytes differ\n"
    u"                   and the first of them, at its EEPROM address\n"
    u"  --flash PORT     write the FILEs into the FV-1's EEPROM (24LC32A) through an\n"
    u"                   Arduino Uno running fv1_programmer on the serial PORT, e.g.\n"
    u"                   /dev/ttyACM0 or COM3; auto: the one USB serial port\n"
    u"                   present. The FILEs are read as in bank mode, all before\n"
    u"                   anything is sent; each program they give data to is\n"
    u"                   written whole and every byte read back and compared. The\n"
    u"                   other programs stay as they are. -v tells which FILE\n"
    u"                   filled each program\n"
    u"  --read PORT IMAGE.bin  read the EEPROM's {0} bytes into IMAGE.bin, which\n"
    u"                         is replaced only when all were read\n"
    u"  --install-programmer PORT  put fv1_programmer, which this\n"
    u"                             tarvik-cli carries, on the Arduino Uno at PORT\n"
    u"                             through the Uno's own boot loader (Optiboot at\n"
    u"                             {8} baud, or the older one at {9}): reset\n"
    u"                             the board, check that it is an ATmega328P, write\n"
    u"                             the firmware, read every page back and compare,\n"
    u"                             and say hello to it. The boot loader stays:\n"
    u"                             running it again always works\n",
    u"\n"
    u"オプション:\n"
    u"  -v, --verbose    変換した各FILEについて \"FILE -> OUTPUT: 配列N個、M行\"（HEX）\n"
    u"                   または \"FILE -> OUTPUT: 宣言N個、M行\"（ヘッダー）を\n"
    u"                   標準出力にも出力する\n"
    u"  -q, --quiet      失敗だけを出力し、警告を出さない。-vと-qは後のものが有効\n"
    u"  --strict         警告も失敗として終了ステータスに数える。-qと共に使うと、\n"
    u"                   警告のあったFILEごとに1行出力する。バンクモードでは\n"
    u"                   受け付けるが何も変わらない\n"
    u"  --help           このヘルプを表示して終了する\n"
    u"  --version        バージョンを表示して終了する\n"
    u"  --               以降の引数をすべてFILEとして扱う\n"
    u"  --bank OUTPUT.h  バンクモード: FILEから{0}バイトのバンクを1つ作り、{2}から\n"
    u"                   {3}の{1}つの配列として書き出す。データバイトはそれぞれの\n"
    u"                   アドレスに置く。FILEは.hex（Intel HEX、長さを問わない\n"
    u"                   レコード）、.bin（アドレス0からの生のバイト）か.h\n"
    u"                   （Cヘッダー。{4}個のバイト値の配列が順にプログラム0、1、…）。\n"
    u"                   どれかのFILEに問題があるとき、また既存のOUTPUT.hがROM配列の\n"
    u"                   ヘッダーでないときは何も書き出さない。-vでは各プログラムを\n"
    u"                   埋めたFILEを示す\n"
    u"  --bin IMAGE.bin  バンクモード: バンクを生のイメージとしても書き出す\n"
    u"  --fill WORD      バンクモード、--show、--list、--flash、--simulate: どの\n"
    u"                   FILEもデータを置かない所の中身。{5}桁の16進数でバイトを順に\n"
    u"                   （既定は{6}、FV-1の何もしない命令）\n"
    u"  --slot N         バンクモード、--show、--list、--flash、--simulate: 次の\n"
    u"                   FILEは1つのプログラム（または--fromで1つを取り出す）。FILE\n"
    u"                   のどこにあってもプログラムN（0から{7}）に置く\n"
    u"  --from N         バンクモード、--show、--list、--flash、--simulate: 次の\n"
    u"                   FILEのバンクからプログラムN（0から{7}）だけを取り出す。\n"
    u"                   --slotで別に指定しなければプログラムNに置く\n"
    u"  --dialect RULES  バンクを読むとき: FV-1のソース（.spn、.asm）をすべて\n"
    u"                   RULESの規則で読む。spinasm（SpinASM）かasfv1（asfv1\n"
    u"                   1.2.7）。指定しなければ.spnはSpinASM、.asmはasfv1の規則。\n"
    u"                   ソースは1つのプログラムになり、--slot Nでそこに置き、\n"
    u"                   なければほかのFILEがデータを置かない最も小さいスロットに\n"
    u"                   置く。誤りはそれぞれ\"FILE:LINE:COLUMN: エラー: ...\"で、\n"
    u"                   ファイルのすべてを示し、何も書き出さない\n"
    u"  --show           バンクモードと同じくFILEを読んでできるバンクを、プログラム\n"
    u"                   ごとに1行で示す: スロット、\"空\"（すべての語がfillの語）、\n"
    u"                   \"消去済み\"（すべて0xFF）、\"ゼロ\"（すべて0x00）または\n"
    u"                   \"N命令\"（何もしない命令でない最後の命令まで）、{4}バイトの\n"
    u"                   CRC-32（zipと同じ計算）、元のFILE\n"
    u"  --list           FILEから（--showと同じく読んで）できるバンクの空でない\n"
    u"                   プログラムをすべてFV-1のアセンブラのソースとして出力する:\n"
    u"                   \"; program N: K instructions, crc32 XXXXXXXX, from FILE\"\n"
    u"                   の後、何もしない命令でない最後の語まで1語1行。アセンブラは\n"
    u"                   各プログラムを同じ{4}バイトに戻す。どの命令も書かない語は\n"
    u"                   \"raw 0xXXXXXXXX\"とする\n"
    u"  --diff A B       .hex、.bin、.hの2つのバンクをプログラムごとに比べる:\n"
    u"                   \"プログラムN: 同じ\"、または違うバイトの数と最初の違いを\n"
    u"                   EEPROMのアドレスで示す\n"
    u"  --flash PORT     シリアルポートPORT（/dev/ttyACM0やCOM3など。autoはただ1つ\n"
    u"                   あるUSBシリアルポート）のfv1_programmerを動かすArduino Uno\n"
    u"                   を通して、FILEをFV-1のEEPROM（24LC32A）に書き込む。FILEは\n"
    u"                   バンクモードと同じく読み、何かを送る前にすべて読む。FILEが\n"
    u"                   データを与えるプログラムはそれぞれ丸ごと書き込み、全バイトを\n"
    u"                   読み返して比べる。ほかのプログラムはそのまま残す。-vでは\n"
    u"                   各プログラムを埋めたFILEを示す\n"
    u"  --read PORT IMAGE.bin  EEPROMの{0}バイトをIMAGE.binに読み込む。\n"
    u"                         すべて読めたときだけ置き換える\n"
    u"  --install-programmer PORT  このtarvik-cliが持つ\n"
    u"                             fv1_programmerを、PORTのArduino Unoに、\n"
    u"                             Uno自身のブートローダー（{8}ボーの\n"
    u"                             Optiboot、または{9}ボーの古いもの）を\n"
    u"                             通して書き込む: ボードをリセットし、\n"
    u"                             ATmega328Pであることを確かめ、書き込み、\n"
    u"                             全ページを読み返して比べ、ファームウェアに\n"
    u"                             挨拶する。ブートローダーは残るので、\n"
    u"                             何度でもやり直せる\n"};

// --simulate's options, after the others: {0} the last program, {1} and {2}
// the lowest and highest clock, {3} the default.
constexpr Wording kHelpSimulate{
    u"  --simulate IN.wav OUT.wav  run a program of the bank the FILEs make (read as\n"
    u"                             in bank mode) on IN.wav as the FV-1 runs it, and\n"
    u"                             write what its DACs give to OUT.wav: 24-bit stereo\n"
    u"                             PCM at the clock's rate, a frame for each frame of\n"
    u"                             IN.wav, then the tail. IN.wav is PCM of 16, 24 or\n"
    u"                             32 bits or 32-bit float, 1 or 2 channels (mono\n"
    u"                             feeds both inputs); another rate is converted to\n"
    u"                             the clock's first. OUT.wav is written whole or not\n"
    u"                             at all. The arithmetic follows what real FV-1\n"
    u"                             chips were seen to do; no emulator, this one\n"
    u"                             included, has ever been compared with a recording\n"
    u"                             of a real chip's output\n"
    u"  --program N      the program that --simulate runs (0 to {0}); without it, the\n"
    u"                   one program of the bank that is not empty\n"
    u"  --pot0 V, --pot1 V, --pot2 V  the knobs for --simulate, from 0 to 1 (default\n"
    u"                                0.5), taken in the chip's 9 bits: min(511,\n"
    u"                                round(512 V)) steps of 1/512. The chip's\n"
    u"                                smoothing of the pots is not modelled, nor its\n"
    u"                                18 ms mute after a program starts\n"
    u"  --tail SECONDS   how long --simulate then runs on silence (default 0)\n"
    u"  --clock HZ       the chip's clock for --simulate, {1} to {2} (default\n"
    u"                   {3}, the usual crystal); the chip runs one pass of its\n"
    u"                   program a sample, so delays and LFO rates scale with it\n",
    u"  --simulate IN.wav OUT.wav  FILEから（バンクモードと同じく読んで）できる\n"
    u"                   バンクのプログラムを、FV-1と同じようにIN.wavで動かし、\n"
    u"                   DACの出力をOUT.wavに書き出す: クロックのレートの24ビット\n"
    u"                   ステレオPCMで、IN.wavの各フレームに1フレーム、その後に\n"
    u"                   tail。IN.wavは16、24、32ビットのPCMか32ビット浮動小数点、\n"
    u"                   1か2チャンネル（モノラルは両方の入力へ）。ほかのレートは\n"
    u"                   先にクロックのレートに変換する。OUT.wavは全部書けたときだけ\n"
    u"                   置く。演算は実際のFV-1で確かめられた動作に従うが、この\n"
    u"                   エミュレーターを含め、実チップの出力の録音と比べられた\n"
    u"                   エミュレーターはまだない\n"
    u"  --program N      --simulateで動かすプログラム（0から{0}）。なければバンクで\n"
    u"                   ただ1つ空でないプログラム\n"
    u"  --pot0 V, --pot1 V, --pot2 V  --simulateのノブの位置、0から1（既定0.5）。\n"
    u"                   チップと同じ9ビットで、min(511, round(512 V))ステップ\n"
    u"                   （1ステップ1/512）として読む。チップのポットの平滑化と、\n"
    u"                   プログラム開始後18 msのミュートは再現しない\n"
    u"  --tail SECONDS   --simulateがIN.wavの後に無音で動かす秒数（既定0）\n"
    u"  --clock HZ       --simulateのチップのクロック、{1}から{2}（既定{3}、\n"
    u"                   普通の水晶）。チップは1サンプルにプログラムを1回動かすので、\n"
    u"                   ディレイとLFOの速さはこれに比例する\n"};

// The exit statuses, last in the help. Unlike the texts above it, this one has no placeholders,
// and each wording ends in a line end that HelpText removes.
constexpr Wording kHelpExit{
    u"\n"
    u"Exit status: 0 when every FILE was converted, 1 when any failed (or, with\n"
    u"--strict, had warnings), 2 for a usage error. --diff: 0 when the banks are\n"
    u"the same, 1 when they differ or a FILE cannot be read, 2 for a usage error.\n"
    u"--flash, --read, --install-programmer and --simulate: 0 when done, 1 on a\n"
    u"failure, 2 for a usage error.\n",
    u"\n"
    u"終了ステータス: すべてのFILEを変換できたとき0、失敗があったとき（--strictでは\n"
    u"警告があったときも）1、使い方の誤りは2。--diffでは、バンクが同じとき0、\n"
    u"違うときやFILEを読めないとき1、使い方の誤りは2。--flash、--read、\n"
    u"--install-programmer、--simulateは、できたとき0、失敗したとき1、\n"
    u"使い方の誤りは2。\n"};

// Columns a text takes in a terminal: East Asian characters take two.
std::size_t Columns(std::u16string_view text) {
    std::size_t columns = 0;
    // Counts each UTF-16 unit rather than each character: any unit from 0x1100 up counts as two,
    // the rest as one. For "使い方:" the three Japanese characters give 6 and the colon gives 1, so 7
    // columns; "usage:" gives 6.
    for (const char16_t c : text) columns += c >= 0x1100 ? 2 : 1;
    return columns;
}

// The last column an item may end at. UsageText moves an item to a new line only when it would end
// past this column, so a line of exactly 79 columns stays whole.
constexpr std::size_t kUsageColumns = 79;

}  // namespace

// Builds one group of lines per form from UsageForms(). The first form goes behind the "usage:"
// prefix and each later one behind "or:", right-aligned so the program names of all forms start in
// one column. Items that would run past kUsageColumns wrap under the first item after the name.
// Forms are joined by single line ends, and the text ends without one.
std::u16string UsageText(Language language) {
    const std::u16string first = Say(language, Message::Usage);
    const std::u16string other = Say(language, Message::UsageOr);
    // Both prefixes are padded to the wider one's columns. In English "usage:" is 6 and "or:" is
    // 3, so every "or:" gets 3 spaces before it; in Japanese both are 7, so no padding is added.
    const std::size_t lead = std::max(Columns(first), Columns(other));
    std::u16string text;
    bool firstForm = true;
    for (const std::vector<std::u16string>& items : UsageForms()) {
        // A line end goes before each form but the first, so the text has no line end after its
        // last form.
        if (!firstForm) text += u"\n";
        const std::u16string_view prefix = firstForm ? first : other;
        firstForm = false;
        // The prefix and program name always share one line whatever their width; only the items
        // after them can wrap.
        text += std::u16string(lead - Columns(prefix), u' ') + std::u16string(prefix) + u" " +
                items.front();
        // Continuation lines begin under the item after the program's name.
        const std::size_t indent = lead + 1 + Columns(items.front()) + 1;
        // column is where the line ends so far. With the English lead of 6 and a program name of
        // 10 columns, column starts at 17 and indent is 18, one past it. Wrapped items then line
        // up under the item that follows the name, which also starts after a space.
        std::size_t column = lead + 1 + Columns(items.front());
        for (std::size_t i = 1; i < items.size(); ++i) {
            // Widths count East Asian characters twice, so Japanese items wrap at the same screen
            // edge as English ones.
            const std::size_t width = Columns(items[i]);
            // An item wraps when the space plus the item would end past column 79. At column 70,
            // an item of 9 columns (ending at 80) goes to a new line, while one of 8 (ending at
            // 79) stays. The i > 1 test keeps the first item after the name on the name's line
            // even when it is too wide, so no line holds the name alone.
            if (i > 1 && column + 1 + width > kUsageColumns) {
                text += u'\n';
                text.append(indent, u' ');
                text += items[i];
                // After a wrap the line holds the indent and this item only.
                column = indent + width;
            } else {
                text += u" " + items[i];
                column += 1 + width;
            }
        }
    }
    return text;
}

// Puts the help together in a fixed order: the usage, a blank line, the intro, one summary line
// per warning kind, the options, --simulate's options and the exit statuses. Each text is taken in
// the given language, with its numbers filled in from the constants rather than written into the
// text.
std::u16string HelpText(Language language) {
    // UsageText ends without a line end, so these two line ends make one blank line before the
    // intro.
    std::u16string help = UsageText(language) + u"\n\n";
    // {0} is an instruction's bytes and {1} is the most warnings of one kind shown per file.
    help += FillIn(kHelpIntro, language, {kInstructionBytes, FindingLog::kShownPerKind});
    // One line "  -  SUMMARY" a kind: help2man makes each such line, a tag and
    // two blanks before the text, an item of its own in the man page.
    for (std::size_t i = 0; i < kWarningKinds; ++i) {
        help += u"  -  ";
        // Kinds are taken by numeric value from 0 to kWarningKinds - 1, so the summaries come in
        // the order of WarningKind, each in the help's language.
        help += WarningOf(static_cast<WarningKind>(i)).summary.In(language);
        help += u"\n";
    }
    // The no-op word as header_format::Word writes it, shown as the --fill default {6}.
    const std::u16string fill = header_format::Word(kNoOperation);
    // {5} is twice the instruction's bytes because each byte takes two hexadecimal digits; with
    // 4-byte instructions, --fill takes 8 digits. {1} is kProgramsPerBank as CountWord gives it
    // for the help's language.
    help += FillIn(kHelpOptions, language,
                   {kBankBytes, CountWord(kProgramsPerBank, language), header_format::ArrayName(0),
                    header_format::ArrayName(kLastSlot), kProgramBytes, 2 * kInstructionBytes, fill,
                    kLastSlot, board::UploadEngine::kBauds[0], board::UploadEngine::kBauds[1]});
    // kLastSlot bounds --program here as it bounds --slot and --from above, so the three ranges in
    // the help always agree.
    help +=
        FillIn(kHelpSimulate, language, {kLastSlot, kLowestClock, kHighestClock, kDefaultClock});
    // There are no placeholders, but FillIn still picks the wording for the language.
    help += FillIn(kHelpExit, language, {});
    // Both wordings of kHelpExit end in a line end, which is the character this drops.
    help.pop_back();  // the last line's end: the help is printed as a line
    return help;
}

}  // namespace tarvik::cli
