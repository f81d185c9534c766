/*
 * Holds every message tarvik-cli prints, in English and Japanese, and fills them in. kMessages
 * pairs each Message code with its two wordings. {N} marks the Nth argument, so a wording can
 * order the arguments as its language needs; ReadDone's Japanese, for example, puts {2} before
 * {1}. English forms such as {0|warning|warnings} carry a singular and a plural word to choose by
 * the number. Say looks up a code's wording and fills it for a language, and ListOf joins items
 * into one list. PortNoPermission has a longer wording on Linux, chosen at compile time, but every
 * platform keeps exactly one row for it.
 */
#include "messages.h"

#include <array>

#include "keyed_table.h"

namespace tarvik::cli {

namespace {

// Keyed by Message: a row out of its place does not compile.
constexpr std::array<Row<Message>, static_cast<std::size_t>(Message::Count)> kMessages{{
    {Message::Usage, {u"usage:", u"使い方:"}},
    {Message::UsageOr, {u"or:", u"または:"}},
    {Message::NoFile, {u"no FILE given", u"FILEが指定されていません"}},
    {Message::UnknownOption, {u"unknown option '{0}'", u"不明なオプション '{0}'"}},
    {Message::StrictCount,
     {u"{0|warning|warnings} (a failure with --strict)", u"警告{0}件（--strictでは失敗）"}},
    {Message::HexSummary,
     {u"{0} -> {1}: {2|array|arrays}, {3|row|rows}", u"{0} -> {1}: 配列{2}個、{3}行"}},
    {Message::HeaderSummary,
     {u"{0} -> {1}: {2|declaration|declarations}, {3|line|lines}",
      u"{0} -> {1}: 宣言{2}個、{3}行"}},
    {Message::InputWouldBeReplaced,
     {u"not converted: its output would replace {0}, an input of this call",
      u"変換しません: 出力が、この呼び出しの入力 {0} を上書きしてしまいます"}},
    // Usage errors
    {Message::UsageBankOutput,
     {u"--bank needs the OUTPUT.h to write", u"--bankには書き出すOUTPUT.hが必要です"}},
    {Message::UsageBinOutput,
     {u"--bin needs the IMAGE.bin to write", u"--binには書き出すIMAGE.binが必要です"}},
    {Message::UsageFill,
     {u"--fill takes {1} hexadecimal digits, the bytes of an instruction in order, not '{0}'",
      u"--fillには命令のバイトを順に{1}桁の16進数で指定します（'{0}'ではなく）"}},
    {Message::UsageFillMissing,
     {u"--fill needs a word of {0} hexadecimal digits, the bytes of an instruction in order",
      u"--fillには命令のバイトを順に表す{0}桁の16進数の語が必要です"}},
    {Message::UsageSlot,
     {u"--slot takes a program number from {1} to {2}, not '{0}'",
      u"--slotには{1}から{2}のプログラム番号を指定します（'{0}'ではなく）"}},
    {Message::UsageSlotMissing,
     {u"--slot needs a program number from {0} to {1}",
      u"--slotには{0}から{1}のプログラム番号が必要です"}},
    {Message::UsageSlotWithoutFile,
     {u"--slot must be followed by the FILE it places", u"--slotの後には、配置するFILEが必要です"}},
    {Message::UsageNotOfMode, {u"{0} is no option of {1}", u"{0}は{1}のオプションではありません"}},
    {Message::UsageSameOutputs,
     {u"--bank and --bin name the same file", u"--bankと--binが同じファイルを指しています"}},
    {Message::UsageBankOutputName,
     {u"--bank writes OUTPUT.h, not '{0}': the output name is probably missing",
      u"--bankが書き出すのはOUTPUT.hで、'{0}'ではありません: 出力の名前が抜けているようです"}},
    {Message::UsageBinOutputName,
     {u"--bin writes IMAGE.bin, not '{0}': the output name is probably missing",
      u"--binが書き出すのはIMAGE.binで、'{0}'ではありません: 出力の名前が抜けているようです"}},
    {Message::UsageRepeated, {u"{0} is given twice", u"{0}が2回指定されています"}},
    {Message::UsageSlotTwice,
     {u"--slot is given twice for one FILE", u"1つのFILEに--slotが2回指定されています"}},
    {Message::UsageFrom,
     {u"--from takes a program number from {1} to {2}, not '{0}'",
      u"--fromには{1}から{2}のプログラム番号を指定します（'{0}'ではなく）"}},
    {Message::UsageFromMissing,
     {u"--from needs a program number from {0} to {1}",
      u"--fromには{0}から{1}のプログラム番号が必要です"}},
    {Message::UsageFromWithoutFile,
     {u"--from must be followed by the FILE it takes the program from",
      u"--fromの後には、プログラムを取り出すFILEが必要です"}},
    {Message::UsageFromTwice,
     {u"--from is given twice for one FILE", u"1つのFILEに--fromが2回指定されています"}},
    {Message::UsageNotOfConversion,
     {u"{0} is no option of a plain conversion; it works with {1}",
      u"{0}は通常の変換のオプションではありません。{1}と共に使えます"}},
    {Message::UsageModes,
     {u"{0} and {1} are modes of their own: give one of them",
      u"{0}と{1}は別々のモードです: どちらか1つを指定してください"}},
    {Message::UsageDiffFiles,
     {u"--diff compares two FILEs, A and B", u"--diffは2つのFILE、AとBを比べます"}},
    {Message::UsageOutputNotBank,
     {u"'{0}' exists and is no header of ROM arrays: the output name is probably missing; "
      u"to replace that file, remove it first",
      u"'{0}'は既にあり、ROM配列のヘッダーではありません: 出力の名前が抜けているようです。"
      u"そのファイルを置き換えるには、先に削除してください"}},
    {Message::UsageDialect,
     {u"--dialect takes spinasm (SpinASM's rules) or asfv1 (asfv1's rules), not '{0}'",
      u"--dialectにはspinasm（SpinASMの規則）かasfv1（asfv1の規則）を指定します"
      u"（'{0}'ではなく）"}},
    {Message::UsageDialectMissing,
     {u"--dialect needs spinasm (SpinASM's rules) or asfv1 (asfv1's rules)",
      u"--dialectにはspinasm（SpinASMの規則）かasfv1（asfv1の規則）が必要です"}},
    // Bank mode, -v
    {Message::BankProgramFrom, {u"{0} from {1}", u"{0}: {1}から"}},
    {Message::BankProgramPartly,
     {u"{0} from {1}, {2|byte|bytes} filled with {3}",
      u"{0}: {1}から、{2}バイトを{3}で埋めました"}},
    {Message::BankProgramFilled, {u"{0} filled with {1}", u"{0}: {1}で埋めました"}},
    {Message::BankSkipped,
     {u"start-address record (type {0}) passed over: it holds no program data",
      u"スタートアドレスレコード（タイプ{0}）を読み飛ばしました: "
      u"プログラムのデータではありません"}},
    {Message::BankOutputIsInput,
     {u"not written: it is {0}, an input of this call",
      u"書き出しません: この呼び出しの入力 {0} です"}},
    // --flash and --read: usage errors
    {Message::UsagePort,
     {u"{0} needs the serial PORT: a device such as /dev/ttyACM0 or COM3, or auto",
      u"{0}にはシリアルポートPORTが必要です: /dev/ttyACM0やCOM3などのデバイス、またはauto"}},
    {Message::UsageReadImage,
     {u"--read takes one IMAGE.bin to write after the PORT",
      u"--readにはPORTの後に、書き出すIMAGE.binを1つ指定します"}},
    {Message::UsagePortIsFile,
     {u"{0} needs the serial PORT before the FILEs: '{1}' was taken for the PORT and no FILE "
      u"is left; name the port first, such as /dev/ttyACM0, COM3 or auto",
      u"{0}にはFILEの前にシリアルポートPORTが必要です: '{1}'がPORTとみなされ、FILEが残って"
      u"いません。/dev/ttyACM0、COM3、autoなどのポートを先に指定してください"}},
    {Message::UsageImageName,
     {u"IMAGE.bin '{0}' ends in {1}, as an input does: the output name is probably missing",
      u"IMAGE.bin '{0}' は入力のように{1}で終わっています: 出力ファイル名が抜けているようです"}},
    {Message::UsageInstallOperand,
     {u"--install-programmer takes only the PORT, not '{0}'",
      u"--install-programmerにはPORTだけを指定します。'{0}'は指定できません"}},
    {Message::ReadImageIsLine,
     {u"IMAGE.bin '{0}' is a serial line or a terminal, not a file: the image would go into "
      u"the line; name a file, such as chip.bin",
      u"IMAGE.bin '{0}' はシリアル回線か端末で、ファイルではありません: イメージが回線に"
      u"流れてしまいます。chip.binなどのファイルを指定してください"}},
    // The serial port
    {Message::PortNotOpened,
     {u"cannot open the serial port ({0})", u"シリアルポートを開けません（{0}）"}},
    {Message::PortBusy,
     {u"cannot open the serial port ({0}); another program, such as a serial monitor, may "
      u"hold it",
      u"シリアルポートを開けません（{0}）。シリアルモニターなど、ほかのプログラムが使用中かも"
      u"しれません"}},
#ifdef __linux__
    {Message::PortNoPermission,
     {u"cannot open the serial port ({0}); serial ports belong to the group dialout: add "
      u"yourself with 'sudo usermod -aG dialout $USER' and log in again",
      u"シリアルポートを開けません（{0}）。シリアルポートはdialoutグループのものです: "
      u"'sudo usermod -aG dialout $USER' で自分を加え、ログインし直してください"}},
#else
    {Message::PortNoPermission,
     {u"cannot open the serial port ({0})", u"シリアルポートを開けません（{0}）"}},
#endif
    {Message::PortNotSerial, {u"not a serial port ({0})", u"シリアルポートではありません（{0}）"}},
    {Message::PortNoneFound,
     {u"no USB serial port found ({0}); connect the board or name its PORT",
      u"USBシリアルポートが見つかりません（{0}）。ボードを接続するか、PORTを指定してください"}},
    {Message::PortSeveral,
     {u"{0} serial ports found, name the board's: {1}",
      u"シリアルポートが{0}個あります。ボードのものを指定してください: {1}"}},
    {Message::PortThisTerminal,
     {u"{0} is this terminal, not a serial port to a board",
      u"{0}はこの端末で、ボードにつながるシリアルポートではありません"}},
    {Message::PortHeldByOther,
     {u"the port is open in another program (PID {0} {1}); close it first",
      u"ポートはほかのプログラム（PID {0} {1}）が開いています。先にそれを閉じてください"}},
    // Success and -v
    {Message::ReadDone, {u"{0}: {1} from {2}", u"{0}: {2}から{1}"}},
    {Message::ProgramRead, {u"{0}: program {1} read", u"{0}: プログラム{1}を読み込みました"}},
    {Message::ProgramErased,
     {u"{0}: program {1} read, erased (all 0xFF)",
      u"{0}: プログラム{1}を読み込みました。消去された状態（すべて0xFF）です"}},
    {Message::ProgressBytes, {u"{0}/{1} bytes", u"{0}/{1}バイト"}},
    // --show
    {Message::ShowLine, {u"slot {0}: {1}, crc32 {2}", u"スロット{0}: {1}、crc32 {2}"}},
    {Message::ShowLineFrom,
     {u"slot {0}: {1}, crc32 {2}, from {3}", u"スロット{0}: {1}、crc32 {2}、{3}から"}},
    // --diff
    {Message::DiffLine, {u"program {0}: {1}", u"プログラム{0}: {1}"}},
    // --list
    {Message::ListNothing,
     {u"nothing to list: no program differs from the fill word {0}",
      u"一覧にするものはありません: 埋める語{0}と異なるプログラムはありません"}},
    // --simulate: usage errors
    {Message::UsageSimulateFiles,
     {u"--simulate needs IN.wav to read and OUT.wav to write",
      u"--simulateには読み込むIN.wavと書き出すOUT.wavが必要です"}},
    {Message::UsageSimulateOutputName,
     {u"--simulate writes OUT.wav, not '{0}': the output name is probably missing",
      u"--simulateが書き出すのはOUT.wavで、'{0}'ではありません: 出力の名前が抜けているようです"}},
    {Message::UsageProgram,
     {u"--program takes a program number from {1} to {2}, not '{0}'",
      u"--programには{1}から{2}のプログラム番号を指定します（'{0}'ではなく）"}},
    {Message::UsageProgramMissing,
     {u"--program needs a program number from {0} to {1}",
      u"--programには{0}から{1}のプログラム番号が必要です"}},
    {Message::UsagePot,
     {u"{0} takes a knob's position from 0 to 1, such as 0.25, not '{1}'",
      u"{0}にはノブの位置を0から1で指定します（0.25など。'{1}'ではなく）"}},
    {Message::UsagePotMissing,
     {u"{0} needs a knob's position from 0 to 1, such as 0.25",
      u"{0}には0から1のノブの位置（0.25など）が必要です"}},
    {Message::UsageTail,
     {u"--tail takes seconds, such as 1.5, not '{0}'",
      u"--tailには秒数を指定します（1.5など。'{0}'ではなく）"}},
    {Message::UsageTailMissing,
     {u"--tail needs the seconds of silence to run on after IN.wav, such as 1.5",
      u"--tailにはIN.wavの後に無音で動かす秒数（1.5など）が必要です"}},
    {Message::UsageClock,
     {u"--clock takes the chip's clock in Hz, a whole number from {1} to {2}, not '{0}'",
      u"--clockにはチップのクロックを{1}から{2}の整数のHzで指定します（'{0}'ではなく）"}},
    {Message::UsageClockMissing,
     {u"--clock needs the chip's clock in Hz, a whole number from {0} to {1}",
      u"--clockには{0}から{1}の整数でチップのクロックのHzが必要です"}},
    {Message::UsageNoProgram,
     {u"every program of the bank is empty: name the one to run with --program N (0 to {0})",
      u"バンクのプログラムはすべて空です: 動かすものを--program N（0から{0}）で指定して"
      u"ください"}},
    {Message::UsagePrograms,
     {u"the bank holds {0} programs ({1}): name the one to run with --program N (0 to {2})",
      u"バンクにはプログラムが{0}個（{1}）あります: 動かすものを--program N（0から{2}）で"
      u"指定してください"}},
    // --simulate
    {Message::SimulateTooLong,
     {u"not written: {0} frames are more than a WAV file can hold ({1})",
      u"書き出しません: {0}フレームはWAVファイルに収まりません（最大{1}）"}},
    {Message::SimulateStopped, {u"stopped; not written", u"中断しました。書き出していません"}},
    {Message::SimulateResampled,
     {u"converted from {0} Hz to {1} Hz", u"{0} Hzから{1} Hzに変換しました"}},
    {Message::ResampleFailed,
     {u"cannot convert from {0} Hz to {1} Hz ({2})", u"{0} Hzから{1} Hzに変換できません（{2}）"}},
    {Message::SimulateSummary,
     {u"program {0}, {1|instruction|instructions}, at {2} Hz: {3|frame|frames} ({4} s)",
      u"プログラム{0}、{1}命令、{2} Hz: {3}フレーム（{4}秒）"}},
    {Message::ProgressFrames, {u"{0}/{1} frames", u"{0}/{1}フレーム"}},
    {Message::ProgressConverted, {u"{0}/{1} frames converted", u"{0}/{1}フレーム変換済み"}},
}};
// IndexedByCode runs at compile time over the whole table and, as its message says, requires one
// row for each code in code order. A row added, dropped or moved without the matching change to
// Message stops the build here.
static_assert(IndexedByCode(kMessages), "one row for every message, in the order of the codes");

}  // namespace

// Takes the code's pair of wordings from kMessages and lets FillIn choose the language and put
// args into the numbered placeholders. For example, Message::UnknownOption in English with the
// argument -x gives "unknown option '-x'".
std::u16string Say(Language language, Message message, std::initializer_list<MessageArg> args) {
    return FillIn(WordsOf(kMessages, message), language, args);
}

// Adds the items one at a time through AppendToList, which supplies the language's separators
// between them; an empty vector gives an empty string.
std::u16string ListOf(Language language, const std::vector<std::u16string_view>& items) {
    std::u16string list;
    for (const std::u16string_view item : items) AppendToList(list, item, language);
    return list;
}

}  // namespace tarvik::cli
