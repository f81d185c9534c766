/*
 * Gives every front end its sentences about the programmer board, about write and read results,
 * and about a bank's programs. The wordings sit in one table, kWords, with a row for each Word
 * code. A static_assert checks at compile time that each row sits where its code says, and Say
 * fills a row found by WordsOf through FillIn. BoardProblemWords visits a board::Problem with one
 * lambda per kind. The other functions choose a Word from their inputs and fill it. ProgramsWords
 * builds the list of program numbers that WrittenWords and AccountWords reuse.
 */
#include "board_words.h"

#include <array>
#include <chrono>
#include <initializer_list>
#include <variant>

#include "keyed_table.h"
#include "message_format.h"
#include "overloaded.h"

namespace tarvik {

namespace {

// The comments on the codes tell what each placeholder of that row holds. Reordering codes means
// moving rows with them, or the static_assert below fails.
enum class Word {
    // Why a session failed
    NoProgrammer,       // within {0} seconds
    NoProgrammerStray,  // {0} bytes that came, within {1} seconds
    ProgrammerVersion,  // {0} its version, {1} ours
    NoEeprom,           // {0} the I2C address
    LineDropped,        // the system's reason follows in parentheses, when there is one
    ProgrammerSilent,
    AnswersMissing,  // {0} how often one request went unanswered
    ProgrammerRefused,
    EepromSilent,       // {0} the address
    EepromWriteFailed,  // {0} the address
    EepromReadFailed,   // {0} the address
    VerifyMismatch,     // {0} the program, {1} the address, {2} the byte read, {3} expected
    Interrupted,
    // What was written and read
    ProgramNumber,       // {0} the program
    ProgramNumbers,      // {0} the programs, as a list of numbers
    WrittenAndVerified,  // {0} the programs
    NothingWritten,
    MayBeIncomplete,  // {0} the programs
    Account,          // {0} what was written, {1} what may be incomplete
    BytesRead,        // {0} bytes
    BoardFound,       // {0} the version, {1} the I2C address
    BoardNoEeprom,    // {0} the version, {1} the I2C address
    // What a program holds
    Empty,
    Erased,
    Zero,
    Instructions,  // {0} how many
    // How two programs compare
    Same,
    Differs,  // {0} bytes, {1} the first address, {2} bank A, {3} its byte, {4} bank B, {5} its
              // byte
    // Zero programs before a program of a .bin: {0} the last zero program,
    // {1} the one with data, {2} the file
    ZeroProgram,      // {0} is 0
    ZeroTwoPrograms,  // {0} is 1
    ZeroPrograms,     // {0} is 2 or more
    // The same on the page
    ZeroProgramPage,
    ZeroTwoProgramsPage,
    ZeroProgramsPage,
    // Not a wording: it gives the number of rows in kWords, so it must stay the last code.
    Count,
};

// Keyed by Word: a row out of its place does not compile.
constexpr std::array<Row<Word>, static_cast<std::size_t>(Word::Count)> kWords{{
    {Word::NoProgrammer,
     {u"no FV-1 programmer answers within {0} s; check that the board runs fv1_programmer "
      u"(see the README), that this is its port, and that no other program, such as a "
      u"serial monitor, holds the port",
      u"{0}秒以内に応答するFV-1プログラマーがありません。ボードでfv1_programmerが動いているか"
      u"（READMEを参照）、これがそのポートか、シリアルモニターなどほかのプログラムがポートを"
      u"使っていないかを確かめてください"}},
    {Word::NoProgrammerStray,
     {u"no FV-1 programmer answers: {0|byte|bytes} came within {1} s, but not in its protocol; "
      u"check that the board runs fv1_programmer (see the README) and that this is its port",
      u"FV-1プログラマーが応答しません: {1}秒以内に{0}バイト届きましたが、そのプロトコルでは"
      u"ありません。ボードでfv1_programmerが動いているか（READMEを参照）、これがそのポートかを"
      u"確かめてください"}},
    {Word::ProgrammerVersion,
     {u"the programmer speaks protocol version {0}, this tarvik-cli version {1}: flash the "
      u"fv1_programmer.hex that comes with this tarvik-cli",
      u"プログラマーのプロトコルはバージョン{0}、このtarvik-cliはバージョン{1}です: この"
      u"tarvik-cliに付属のfv1_programmer.hexを書き込んでください"}},
    {Word::NoEeprom,
     {u"no EEPROM answers at I2C address {0}; check the wiring (SDA to A4, SCL to A5, 5 V, "
      u"GND), the pull-ups, A0-A2 and WP to ground, and that the FV-1 does not hold the bus",
      u"I2Cアドレス{0}で応答するEEPROMがありません。配線（SDAをA4、SCLをA5、5V、GND）、"
      u"プルアップ、A0～A2とWPのGND接続、FV-1がバスを握っていないかを確かめてください"}},
    {Word::LineDropped, {u"the line dropped", u"回線が切れました"}},
    {Word::ProgrammerSilent,
     {u"the programmer stopped answering", u"プログラマーが応答しなくなりました"}},
    {Word::AnswersMissing,
     {u"the programmer's answers went missing again and again (a request unanswered {0} times "
      u"while others were answered); another program reading the port, such as a serial "
      u"monitor, may be taking them",
      u"プログラマーの応答が何度も失われました（ほかの要求には応答があるなか、ある要求に{0}回"
      u"応答がありませんでした）。シリアルモニターなど、ポートを読むほかのプログラムが応答を"
      u"奪っているかもしれません"}},
    {Word::ProgrammerRefused,
     {u"the programmer refused a request: is it the fv1_programmer of this tarvik-cli?",
      u"プログラマーが要求を拒みました: このtarvik-cliのfv1_programmerですか?"}},
    {Word::EepromSilent,
     {u"the EEPROM stopped answering at address {0}",
      u"EEPROMがアドレス{0}で応答しなくなりました"}},
    {Word::EepromWriteFailed,
     {u"the EEPROM refused a byte written at address {0}",
      u"EEPROMがアドレス{0}への書き込みを拒みました"}},
    {Word::EepromReadFailed,
     {u"the EEPROM gave fewer bytes than asked at address {0}",
      u"EEPROMがアドレス{0}で求めたより少ないバイトしか返しませんでした"}},
    {Word::VerifyMismatch,
     {u"verifying program {0} failed: address {1} holds {2}, expected {3}",
      u"プログラム{0}の検証に失敗しました: アドレス{1}の値は{2}、期待した値は{3}です"}},
    {Word::Interrupted, {u"interrupted", u"中断しました"}},
    // What was written and read
    {Word::ProgramNumber, {u"program {0}", u"プログラム{0}"}},
    {Word::ProgramNumbers, {u"programs {0}", u"プログラム{0}"}},
    {Word::WrittenAndVerified, {u"{0} written and verified", u"{0}を書き込み、検証しました"}},
    {Word::NothingWritten, {u"no program written", u"書き込んだプログラムはありません"}},
    {Word::MayBeIncomplete,
     {u"{0} may be incomplete", u"{0}は途中までしか書き込まれていないかもしれません"}},
    {Word::Account, {u"{0}; {1}", u"{0}。{1}"}},
    {Word::BytesRead, {u"{0} bytes read", u"{0}バイトを読み込みました"}},
    {Word::BoardFound,
     {u"fv1_programmer, protocol version {0}, EEPROM at I2C address {1}",
      u"fv1_programmer、プロトコルのバージョン{0}、I2Cアドレス{1}のEEPROM"}},
    {Word::BoardNoEeprom,
     {u"fv1_programmer, protocol version {0}, no EEPROM at I2C address {1}",
      u"fv1_programmer、プロトコルのバージョン{0}、I2Cアドレス{1}にEEPROMなし"}},
    // What a program holds
    {Word::Empty, {u"empty", u"空"}},
    {Word::Erased, {u"erased", u"消去済み"}},
    {Word::Zero, {u"zero", u"ゼロ"}},
    {Word::Instructions, {u"{0|instruction|instructions}", u"{0}命令"}},
    // How two programs compare
    {Word::Same, {u"same", u"同じ"}},
    {Word::Differs,
     {u"differs in {0|byte|bytes}, first at {1} ({2}: {3}, {4}: {5})",
      u"{0}バイト違います。最初はアドレス{1}（{2}: {3}、{4}: {5}）"}},
    // Zero programs before a program of a .bin
    {Word::ZeroProgram,
     {u"program {0} is all zero bytes, as an assembler writes before a program it places in "
      u"slot {1}; to write program {1} alone, give --from {1} before {2}",
      u"プログラム{0}はすべて0のバイトで、アセンブラがスロット{1}に置くプログラムの前に書く"
      u"ものです。プログラム{1}だけを書き込むには、{2}の前に--from {1}を指定してください"}},
    {Word::ZeroTwoPrograms,
     {u"programs 0 and {0} are all zero bytes, as an assembler writes before a program it "
      u"places in slot {1}; to write program {1} alone, give --from {1} before {2}",
      u"プログラム0と{0}はすべて0のバイトで、アセンブラがスロット{1}に置くプログラムの前に"
      u"書くものです。プログラム{1}だけを書き込むには、{2}の前に--from {1}を指定してください"}},
    {Word::ZeroPrograms,
     {u"programs 0 to {0} are all zero bytes, as an assembler writes before a program it "
      u"places in slot {1}; to write program {1} alone, give --from {1} before {2}",
      u"プログラム0から{0}はすべて0のバイトで、アセンブラがスロット{1}に置くプログラムの前に"
      u"書くものです。プログラム{1}だけを書き込むには、{2}の前に--from {1}を指定してください"}},
    // The same on the page
    {Word::ZeroProgramPage,
     {u"program {0} is all zero bytes, as an assembler writes before a program it places in "
      u"slot {1}; to take program {1} alone, drop {2} on a slot and choose program {1}",
      u"プログラム{0}はすべて0のバイトで、アセンブラがスロット{1}に置くプログラムの前に書く"
      u"ものです。プログラム{1}だけを取り出すには、{2}をスロットにドロップしてプログラム{1}を"
      u"選んでください"}},
    {Word::ZeroTwoProgramsPage,
     {u"programs 0 and {0} are all zero bytes, as an assembler writes before a program it "
      u"places in slot {1}; to take program {1} alone, drop {2} on a slot and choose program {1}",
      u"プログラム0と{0}はすべて0のバイトで、アセンブラがスロット{1}に置くプログラムの前に"
      u"書くものです。プログラム{1}だけを取り出すには、{2}をスロットにドロップしてプログラム{1}を"
      u"選んでください"}},
    {Word::ZeroProgramsPage,
     {u"programs 0 to {0} are all zero bytes, as an assembler writes before a program it "
      u"places in slot {1}; to take program {1} alone, drop {2} on a slot and choose program {1}",
      u"プログラム0から{0}はすべて0のバイトで、アセンブラがスロット{1}に置くプログラムの前に"
      u"書くものです。プログラム{1}だけを取り出すには、{2}をスロットにドロップしてプログラム{1}を"
      u"選んでください"}},
}};
static_assert(IndexedByCode(kWords), "one row for every word, in the order of the codes");

// A missing argument list suits the rows that have no placeholder.
std::u16string Say(Language language, Word word, std::initializer_list<MessageArg> args = {}) {
    return FillIn(WordsOf(kWords, word), language, args);
}

}  // namespace

std::u16string BoardProblemWords(const board::Problem& problem, Language language) {
    // Captures the language once, so each lambda below passes only a code and its arguments.
    const auto say = [language](Word word, std::initializer_list<MessageArg> args = {}) {
        return Say(language, word, args);
    };
    namespace p = board::problem;
    return std::visit(
        Overloaded{
            [&](const p::NoAnswer& no) {
                // Within the time a session gives the board to answer.
                const auto seconds =
                    std::chrono::duration_cast<std::chrono::seconds>(board::Timing{}.answerWithin)
                        .count();
                // No stray bytes means nothing came at all; otherwise the message says bytes came,
                // but not in the programmer's protocol.
                return no.strayBytes == 0 ? say(Word::NoProgrammer, {seconds})
                                          : say(Word::NoProgrammerStray, {no.strayBytes, seconds});
            },
            [&](const p::Version& other) {
                // The board's version fills {0} and board::kProtocolVersion, the one this side
                // speaks, fills {1}.
                return say(Word::ProgrammerVersion, {other.version, board::kProtocolVersion});
            },
            [&](const p::NoEeprom&) {
                // The address comes from the constant board::kEepromBusAddress, not from the
                // problem, written as two hexadecimal digits.
                return say(Word::NoEeprom, {Hex(board::kEepromBusAddress, 2)});
            },
            [&](const p::LineDropped& dropped) {
                // The system's reason is added untranslated after the words. The parentheses
                // appear only when a reason was given.
                return say(Word::LineDropped) +
                       (dropped.reason.empty() ? u"" : u" (" + dropped.reason + u")");
            },
            [&](const p::Silent&) { return say(Word::ProgrammerSilent); },
            [&](const p::AnswersMissing& missing) {
                return say(Word::AnswersMissing, {missing.times});
            },
            [&](const p::Refused&) { return say(Word::ProgrammerRefused); },
            [&](const p::EepromSilent& silent) {
                return say(Word::EepromSilent, {Hex(silent.address, 4)});
            },
            [&](const p::WriteFailed& failed) {
                return say(Word::EepromWriteFailed, {Hex(failed.address, 4)});
            },
            [&](const p::ReadFailed& failed) {
                return say(Word::EepromReadFailed, {Hex(failed.address, 4)});
            },
            [&](const p::Mismatch& wrong) {
                // Integer division gives the program that holds the address. With 512-byte
                // programs, address 0x0203 (515) falls in program 1.
                return say(Word::VerifyMismatch,
                           {wrong.address / kProgramBytes, Hex(wrong.address, 4),
                            Hex(wrong.read, 2), Hex(wrong.expected, 2)});
            },
            [&](const p::Cancelled&) { return say(Word::Interrupted); },
        },
        problem);
}

std::u16string ProgramsWords(const std::vector<std::size_t>& programs, Language language) {
    std::u16string numbers;
    // AppendToList joins the numbers with the language's own list separator.
    for (const std::size_t program : programs) {
        AppendToList(numbers, Decimal(program), language);
    }
    // One program takes the singular row. Any other count takes the plural row, including an empty
    // list, which leaves {0} empty.
    return Say(language, programs.size() == 1 ? Word::ProgramNumber : Word::ProgramNumbers,
               {numbers});
}

std::u16string WrittenWords(const std::vector<std::size_t>& programs, Language language) {
    return Say(language, Word::WrittenAndVerified, {ProgramsWords(programs, language)});
}

std::u16string AccountWords(const board::WriteResult& result, Language language) {
    // An empty written list gets its own sentence, so ProgramsWords is never asked for an empty
    // list here.
    std::u16string written = result.written.empty() ? Say(language, Word::NothingWritten)
                                                    : WrittenWords(result.written, language);
    // With nothing incomplete the account is just the written part. Otherwise Account joins both
    // parts, with "; " in English.
    if (result.incomplete.empty()) return written;
    return Say(language, Word::Account,
               {written, Say(language, Word::MayBeIncomplete,
                             {ProgramsWords(result.incomplete, language)})});
}

std::u16string ReadWords(std::size_t bytes, Language language) {
    return Say(language, Word::BytesRead, {bytes});
}

std::u16string BoardInfoWords(const board::BoardInfo& info, Language language) {
    // The info.eeprom flag chooses between the two rows; both show the fixed EEPROM address, not
    // one read from the board.
    return Say(language, info.eeprom ? Word::BoardFound : Word::BoardNoEeprom,
               {info.version, Hex(board::kEepromBusAddress, 2)});
}

std::u16string ProgramStateWords(const ProgramSummary& summary, Language language) {
    // Only Empty, Erased and Zero return inside the switch. Instructions, or any other value, goes
    // on to the instruction count.
    switch (summary.state) {
        case ProgramSummary::State::Empty:
            return Say(language, Word::Empty);
        case ProgramSummary::State::Erased:
            return Say(language, Word::Erased);
        case ProgramSummary::State::Zero:
            return Say(language, Word::Zero);
        case ProgramSummary::State::Instructions:
            break;
    }
    return Say(language, Word::Instructions, {summary.instructions});
}

std::u16string DifferenceWords(const std::optional<ProgramDifference>& difference,
                               std::u16string_view nameA, std::u16string_view nameB,
                               Language language) {
    // No difference means the two programs match byte for byte.
    if (!difference) return Say(language, Word::Same);
    // The order follows the Differs row: count, first address, then each bank's name with its byte
    // at that address.
    return Say(language, Word::Differs,
               {difference->bytes, Hex(difference->first, 4), nameA, Hex(difference->a, 2), nameB,
                Hex(difference->b, 2)});
}

std::u16string ZeroPaddingWords(const ZeroPadding& padding, Language language,
                                const NameShower& showName, FrontEnd front) {
    // padding.program is the first program with data, so programs 0 to program - 1 are all zero.
    // Program 3 gives last 2 and "programs 0 to 2", program 2 gives "programs 0 and 1", and
    // program 1 gives "program 0".
    const unsigned last = padding.program - 1;
    const bool page = front == FrontEnd::Page;
    const Word word = last == 0   ? (page ? Word::ZeroProgramPage : Word::ZeroProgram)
                      : last == 1 ? (page ? Word::ZeroTwoProgramsPage : Word::ZeroTwoPrograms)
                                  : (page ? Word::ZeroProgramsPage : Word::ZeroPrograms);
    // {0} is the last zero program and {1} the program with data, which is also the slot. {2} is
    // the file as the front end shows it.
    return Say(language, word, {last, padding.program, showName(padding.place.file)});
}

}  // namespace tarvik
