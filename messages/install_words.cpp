/*
 * Holds the English and Japanese texts for installing programmer firmware through a boot loader,
 * and chooses among them by code, by upload problem or by install result. Texts that tell the user
 * what to do come in a command-line form and a page form, chosen by FrontEnd. UploadProblemWords
 * visits the UploadProblem variant with one call per kind and hands a dropped line or a
 * cancellation to BoardProblemWords. InstallFailureWords builds on it and wraps those two in the
 * incomplete-firmware text when the flash was left unfinished.
 */
#include "install_words.h"

#include <chrono>
#include <variant>

#include "board_words.h"
#include "overloaded.h"

namespace tarvik {

namespace {

namespace up = board::upload_problem;

// The Wording constructor is consteval, so each text here is checked at compile time: both
// languages present and taking the same fields; this one takes two.
constexpr Wording kInstalled{
    u"programmer firmware installed ({0} bytes, protocol version {1})",
    u"プログラマーのファームウェアを書き込みました（{0}バイト、プロトコルバージョン{1}）"};
constexpr Wording kNoFirmware{
    u"this build of tarvik-cli carries no programmer firmware (it was built without avr-gcc "
    u"or srec_cat): flash fv1_programmer.hex with avrdude or the Arduino IDE instead",
    u"このtarvik-cliはプログラマーのファームウェアを持っていません（avr-gccかsrec_catなしで"
    u"ビルドされました）: 代わりにavrdudeかArduino IDEでfv1_programmer.hexを書き込んで"
    u"ください"};

constexpr Wording kNoBootLoader{
    u"no boot loader answers within {0} s at {1} or {2} baud; press the Uno's reset "
    u"button just before you run this, or it is not an Uno",
    u"{1}でも{2}ボーでも{0}秒以内に応答するブートローダーがありません。実行する直前に"
    u"Unoのリセットボタンを押してください。そうでなければUnoではありません"};
// The same on the page, which has a button where the command line is run.
constexpr Wording kNoBootLoaderPage{
    u"no boot loader answers within {0} s at {1} or {2} baud; press the Uno's reset "
    u"button just before you click Install, or it is not an Uno",
    u"{1}でも{2}ボーでも{0}秒以内に応答するブートローダーがありません。「プログラマーを書き込む」"
    u"を押す直前にUnoのリセットボタンを押してください。そうでなければUnoではありません"};
constexpr Wording kNoFirmwarePage{
    u"this build of the page carries no programmer firmware (it was built without avr-gcc "
    u"or srec_cat): flash fv1_programmer.hex with avrdude or the Arduino IDE instead",
    u"このページはプログラマーのファームウェアを持っていません（avr-gccかsrec_catなしで"
    u"ビルドされました）: 代わりにavrdudeかArduino IDEでfv1_programmer.hexを書き込んで"
    u"ください"};
// The three signature bytes arrive as two hex digits each without "0x", made by Byte; the text is
// the same on both front ends.
constexpr Wording kSignature{
    u"the boot loader runs on another chip (signature {0} {1} {2}), not the Uno's ATmega328P "
    u"(1E 95 0F); nothing was written",
    u"ブートローダーが動いているのは別のチップ（シグネチャ {0} {1} {2}）で、UnoのATmega328P"
    u"（1E 95 0F）ではありません。何も書き込んでいません"};
constexpr Wording kMismatch{
    u"the flash page at {0} reads back different from what was written; run this again",
    u"{0}のフラッシュのページを読み返すと書いた内容と違います。もう一度実行してください"};
constexpr Wording kSilent{u"the boot loader stopped answering; run this again",
                          u"ブートローダーが応答しなくなりました。もう一度実行してください"};
constexpr Wording kGarbled{u"the boot loader answered out of step; run this again",
                           u"ブートローダーの応答が手順に合いません。もう一度実行してください"};
// {0} takes the whole text of the upload's problem, which then reads as the start of this
// sentence.
constexpr Wording kIncomplete{
    u"{0}; the Uno's firmware is now incomplete: running the install again mends it",
    u"{0}。Unoのファームウェアは不完全な状態です。もう一度書き込めば直ります"};
constexpr Wording kIncompletePage{
    u"{0}; the Uno's firmware is now incomplete: clicking Install again mends it",
    u"{0}。Unoのファームウェアは不完全な状態です。もう一度「プログラマーを書き込む」を押せば"
    u"直ります"};
constexpr Wording kMismatchPage{
    u"the flash page at {0} reads back different from what was written; click Install again",
    u"{0}のフラッシュのページを読み返すと書いた内容と違います。もう一度「プログラマーを書き込む」"
    u"を押してください"};
constexpr Wording kSilentPage{
    u"the boot loader stopped answering; click Install again",
    u"ブートローダーが応答しなくなりました。もう一度「プログラマーを書き込む」を押してください"};
constexpr Wording kGarbledPage{
    u"the boot loader answered out of step; click Install again",
    u"ブートローダーの応答が手順に合いません。もう一度「プログラマーを書き込む」を押してください"};
constexpr Wording kBootSection{
    u"the firmware reaches the boot loader's section at {0}; nothing was written",
    u"ファームウェアが{0}でブートローダーの領域にかかります。何も書き込んでいません"};

// Width 2 and the "0x" removed: 0x1E gives "1E" and 7 gives "07".
std::u16string Byte(std::uint8_t value) {
    return Hex(value, 2).substr(2);
}

}  // namespace

std::u16string InstallWords(InstallWord word, Language language,
                            std::initializer_list<MessageArg> args, FrontEnd front) {
    // Each enumerator returns from its case, so only a value outside the two falls through to the
    // empty text.
    switch (word) {
        case InstallWord::Installed:
            return FillIn(kInstalled, language, args);
        case InstallWord::NoFirmware:
            return FillIn(front == FrontEnd::Page ? kNoFirmwarePage : kNoFirmware, language, args);
    }
    return {};
}

std::u16string UploadProblemWords(const board::UploadProblem& problem, Language language,
                                  FrontEnd front) {
    // Arguments default to none; FillIn compares their number with the wording's arity and ends
    // the program on a mismatch, so each call here must give exactly the fields its text has.
    const auto say = [language](const Wording& words, std::initializer_list<MessageArg> args = {}) {
        return FillIn(words, language, args);
    };
    const bool page = front == FrontEnd::Page;
    return std::visit(
        Overloaded{
            [&](const up::NoBootLoader&) {
                // Within the time an upload gives the boot loader, at either speed.
                const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                                         board::UploadTiming{}.giveUpAfter)
                                         .count();
                // duration_cast to seconds truncates, so a limit of 1500 ms would read as 1 s; the
                // seconds and both rates come from the upload's own defaults, so the text matches
                // what was tried.
                return say(
                    page ? kNoBootLoaderPage : kNoBootLoader,
                    {seconds, board::UploadEngine::kBauds[0], board::UploadEngine::kBauds[1]});
            },
            [&](const up::Signature& other) {
                return say(kSignature,
                           {Byte(other.bytes[0]), Byte(other.bytes[1]), Byte(other.bytes[2])});
            },
            [&](const up::Mismatch& wrong) {
                // The address gets at least four hex digits, e.g. 0x0100.
                return say(page ? kMismatchPage : kMismatch, {Hex(wrong.address, 4)});
            },
            [&](const up::Silent&) { return say(page ? kSilentPage : kSilent); },
            [&](const up::Garbled&) { return say(page ? kGarbledPage : kGarbled); },
            [&](const up::BootSection& section) {
                return say(kBootSection, {Hex(section.address, 4)});
            },
            [&](const up::LineDropped& dropped) {
                // Converting to the board's problem kinds makes these read the same as when the
                // programmer itself drops the line or is cancelled.
                return BoardProblemWords(board::problem::LineDropped{dropped.reason}, language);
            },
            [&](const up::Cancelled&) {
                return BoardProblemWords(board::problem::Cancelled{}, language);
            },
        },
        problem);
}

std::u16string InstallFailureWords(const board::InstallResult& result, Language language,
                                   FrontEnd front) {
    // No upload problem means the upload went through and the failure, if any, lies in the hello
    // to the new firmware; with neither, the result is empty.
    if (!result.upload) {
        return result.hello ? BoardProblemWords(*result.hello, language) : std::u16string();
    }
    const std::u16string words = UploadProblemWords(*result.upload, language, front);
    // The other problems say to run it again already.
    const bool stopped = std::holds_alternative<up::Cancelled>(*result.upload) ||
                         std::holds_alternative<up::LineDropped>(*result.upload);
    // Only a cancelled or dropped upload gets the extra clause, and only when firmwareIncomplete
    // is set; a Silent upload with incomplete firmware returns its own words alone, since they
    // already say to run again.
    if (!stopped || !result.firmwareIncomplete) return words;
    // The problem's words become field {0}, so they open the sentence.
    return FillIn(front == FrontEnd::Page ? kIncompletePage : kIncomplete, language, {words});
}

}  // namespace tarvik
